# docoptions.tcl CLASS... --
#
#	Prints, for each widget command or image type named, the Markdown table of its options as
#	the toolkit reports them (option, database name, database class, default) with a one-line
#	meaning, for the reference pages in doc/. Run it with scripts/tclsh; an image type is
#	named "image:photo". Options without a meaning below print "(to describe)".
package require Gv

set meaning {
    -activebackground {background when the pointer is over the widget (or the active element)}
    -activeforeground {foreground when the pointer is over the widget}
    -activerelief {relief of the active element}
    -activeborderwidth {border width of the active entry}
    -direction {where the menu appears: above, below, left, right or flush}
    -postcommand {script run each time before the menu is posted}
    -tearoff {whether the menu starts with a tear-off entry}
    -tearoffcommand {command run with the menu and its torn-off copy appended}
    -title {title of the torn-off menu's window}
    -type {normal, menubar or tearoff; set by the toolkit for clones}
    -anchor {where the content sits inside the widget: n, ne, e, se, s, sw, w, nw or center}
    -aspect {wanted ratio of width to height, in percent, when -width is 0}
    -autoseparators {whether the undo stack gets separators between edits on its own}
    -background {normal background colour}
    -bigincrement {step of the large moves made from the keyboard (0: a tenth of the range)}
    -bitmap {bitmap shown instead of the text}
    -borderwidth {width of the 3-D border, a screen distance}
    -class {class of the window, for the option database and bindings; set at creation only}
    -closeenough {how close, in pixels, the pointer must come to an item to be inside it}
    -colormap {"new" or a window whose colour map to share; set at creation only}
    -command {script run when the widget is invoked or its value changes}
    -confine {whether the view stays inside the scroll region}
    -container {whether the window holds an embedded application; set at creation only}
    -cursor {cursor shown over the widget (empty: the parent's)}
    -data {the image's contents as a string (base64 or the format's text form)}
    -default {default-button ring: normal, active or disabled}
    -digits {significant digits of the value shown (0: as few as the resolution needs)}
    -disabledforeground {foreground when -state is disabled (empty: stippled normal foreground)}
    -elementborderwidth {border width of the arrows and slider (negative: use -borderwidth)}
    -exportselection {whether the selection is the X selection too}
    -file {file the image is read from}
    -font {font of the text}
    -foreground {normal foreground colour (text, bitmaps)}
    -format {image format used by -data and -file (empty: try each)}
    -from {value at the top or left end}
    -gamma {gamma correction applied when the image is displayed}
    -height {height: lines of text for text widgets, else a screen distance (0: as needed)}
    -highlightbackground {colour of the focus ring when the widget lacks the focus}
    -highlightcolor {colour of the focus ring when the widget has the focus}
    -highlightthickness {width of the focus ring (0: none)}
    -image {image shown instead of the text or bitmap}
    -indicatoron {whether the indicator is drawn (else the whole button sinks when selected)}
    -insertbackground {colour of the insertion cursor}
    -insertborderwidth {3-D border width of the insertion cursor}
    -insertofftime {milliseconds the blinking insertion cursor stays off (0: no blinking)}
    -insertontime {milliseconds the blinking insertion cursor stays on}
    -insertwidth {width of the insertion cursor}
    -invalidcommand {script run when -validatecommand returns false}
    -jump {whether dragging the slider updates the view only when the button is released}
    -justify {how lines of text line up: left, center or right}
    -label {text shown beside the scale}
    -length {length of the long side, a screen distance}
    -listvariable {global variable holding the list of elements}
    -maskdata {the mask bitmap as XBM text}
    -maskfile {file the mask bitmap is read from}
    -maxundo {most compound edits kept on the undo stack (0: no limit)}
    -menu {menu posted by the widget}
    -offset {stipple offset (x,y or an anchor)}
    -offvalue {value stored in -variable when the button is off}
    -onvalue {value stored in -variable when the button is on}
    -orient {horizontal or vertical}
    -padx {extra horizontal space inside the border}
    -pady {extra vertical space inside the border}
    -palette {colours used to display the image (a level count or r/g/b counts)}
    -relief {3-D look of the border: flat, groove, raised, ridge, solid or sunken}
    -repeatdelay {milliseconds a held button waits before it repeats}
    -repeatinterval {milliseconds between repeats of a held button}
    -resolution {the value is rounded to a multiple of this (0 or less: no rounding)}
    -screen {screen of a new toplevel; set at creation only}
    -scrollregion {left top right bottom of the scrollable area}
    -selectbackground {background of selected elements}
    -selectborderwidth {border width around selected elements}
    -selectcolor {colour of the indicator when selected}
    -selectforeground {foreground of selected elements}
    -selectimage {image shown when the button is selected}
    -selectmode {how the mouse selects: single, browse, multiple or extended (text: unused)}
    -setgrid {whether the widget sets the toplevel's resize grid}
    -show {if not empty, each character is shown as the first character of this}
    -showvalue {whether the value is shown beside the slider}
    -sliderlength {length of the slider}
    -sliderrelief {relief of the slider}
    -spacing1 {extra space above each line}
    -spacing2 {extra space between the display lines of a wrapped line}
    -spacing3 {extra space below each line}
    -state {normal, active or disabled (entries and texts: normal, disabled or readonly as allowed)}
    -tabs {tab stops: distances, each optionally followed by left, right, center or numeric}
    -takefocus {whether keyboard traversal stops here: 0, 1, empty (decide) or a script}
    -text {text shown}
    -textvariable {global variable whose value is shown as the text}
    -tickinterval {spacing of the numbered ticks (0: none)}
    -to {value at the bottom or right end}
    -troughcolor {colour of the trough}
    -underline {index of the character underlined for keyboard traversal (-1: none)}
    -undo {whether edits are recorded for undo}
    -use {window to embed this toplevel in; set at creation only}
    -validate {when -validatecommand runs: none, focus, focusin, focusout, key or all}
    -validatecommand {script deciding whether an edit is allowed (percent substitutions)}
    -value {value stored in -variable when this radiobutton is selected}
    -variable {global variable linked to the widget's value}
    -visual {visual of the window; set at creation only}
    -width {width: characters for text widgets, else a screen distance (0: as needed)}
    -wrap {how long lines wrap: none, char or word}
    -wraplength {longest line before the text wraps (0 or less: no wrapping)}
    -xscrollcommand {command prefix told the visible horizontal fraction}
    -xscrollincrement {horizontal scrolling step (0: a tenth of the view)}
    -yscrollcommand {command prefix told the visible vertical fraction}
    -yscrollincrement {vertical scrolling step (0: a tenth of the view)}
}

# The cell of a default value: the value in code quotes, or "(empty)".
proc cell {value} {
    if {$value eq ""} {
        return "(empty)"
    }
    return "`[string map {| \\|} $value]`"
}

foreach what $argv {
    if {[string match image:* $what]} {
        set w [image create [string range $what 6 end]]
        set specs [$w configure]
        image delete $w
    } else {
        set w [$what .docoptions]
        set specs [$w configure]
        destroy $w
    }
    puts "| Option | Database name | Database class | Default | Meaning |"
    puts "|---|---|---|---|---|"
    foreach optSpec $specs {
        set name [lindex $optSpec 0]
        if {[llength $optSpec] == 2} {
            puts "| `$name` | | | | synonym for `[lindex $optSpec 1]` |"
            continue
        }
        lassign $optSpec name dbName dbClass default
        set m [expr {[dict exists $meaning $name] ? [dict get $meaning $name] : "(to describe)"}]
        puts "| `$name` | [cell $dbName] | [cell $dbClass] | [cell $default] | $m |"
    }
    puts ""
}
exit
