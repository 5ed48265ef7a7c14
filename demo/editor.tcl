# editor.tcl --
#
#	A small text editor: a text widget with a scrollbar, highlighting of Tcl keywords,
#	comments and strings by tags, a search field that marks every match, undo and redo, and
#	an embedded button inside the text. Run it with "scripts/demo editor" (which saves a
#	screenshot to build/demo.png) or scripts/gvsh demo/editor.tcl.

package require Gv

wm title . "Gv editor"
wm geometry . 560x420+40+40

frame .bar
label .bar.l -text "Find:"
entry .bar.find -width 20
button .bar.go -text "Mark all" -command markAll
button .bar.undo -text "Undo" -command {catch {.t edit undo}}
button .bar.redo -text "Redo" -command {catch {.t edit redo}}
label .bar.status -text "" -anchor w -width 18
pack .bar.l .bar.find .bar.go .bar.undo .bar.redo -side left -padx 2 -pady 2
pack .bar.status -side left -fill x -expand 1 -padx 6
pack .bar -side top -fill x

scrollbar .sb -command {.t yview}
text .t -undo 1 -wrap word -font {Courier 10} -yscrollcommand {.sb set} -padx 4 -pady 4
pack .sb -side right -fill y
pack .t -side left -fill both -expand 1

.t tag configure keyword -foreground #0000c0 -font {Courier 10 bold}
.t tag configure comment -foreground #008000
.t tag configure string -foreground #a03000
.t tag configure found -background #ffe060
.t tag raise sel

# highlight -- tags keywords, comments and strings of the whole text again.
proc highlight {} {
    foreach tag {keyword comment string} {
        .t tag remove $tag 1.0 end
    }
    set keywords {proc set if else elseif foreach for while return package require}
    set n [lindex [split [.t index end] .] 0]
    for {set l 1} {$l < $n} {incr l} {
        set line [.t get $l.0 $l.end]
        if {[regexp -indices {^\s*#.*$} $line m]} {
            .t tag add comment $l.[lindex $m 0] $l.[expr {[lindex $m 1] + 1}]
            continue
        }
        foreach m [regexp -all -inline -indices {"[^"]*"} $line] {
            .t tag add string $l.[lindex $m 0] $l.[expr {[lindex $m 1] + 1}]
        }
        foreach m [regexp -all -inline -indices {\m[a-z]+\M} $line] {
            set word [string range $line {*}$m]
            if {$word in $keywords} {
                .t tag add keyword $l.[lindex $m 0] $l.[expr {[lindex $m 1] + 1}]
            }
        }
    }
}

# markAll -- marks every match of the search field and shows the first.
proc markAll {} {
    .t tag remove found 1.0 end
    set pattern [.bar.find get]
    if {$pattern eq ""} {
        return
    }
    set count 0
    set i 1.0
    while {[set i [.t search -count len -- $pattern $i end]] ne ""} {
        .t tag add found $i "$i + $len chars"
        set i [.t index "$i + $len chars"]
        incr count
        if {$len == 0} {
            break
        }
    }
    .bar.status configure -text "$count found"
    if {$count} {
        .t see found.first
    }
}

.t insert end {# A small Tcl script to edit.
package require Gv

proc greet {name} {
    # say hello
    set text "Hello, $name!"
    if {$name eq ""} {
        return "Hello!"
    }
    return $text
}

foreach who {Ada Grace Linus} {
    puts [greet $who]
}
}
.t insert end "\nAn embedded window: "
if {![catch {button .t.b -text "Press me" -command {.bar.status configure -text pressed}}]} {
    if {[catch {.t window create end -window .t.b}]} {
        destroy .t.b
        .t insert end "(embedded windows are not available)"
    }
}
.t insert end "\n\nType here; Control-z undoes, Control-y redoes.\n"
for {set i 1} {$i <= 30} {incr i} {
    .t insert end "Line $i of the text, long enough to show the word wrapping of the widget.\n"
}
highlight
.t edit reset
.t edit modified 0
.t mark set insert 1.0
bind .t <<Modified>> {.bar.status configure -text "modified"}
bind .bar.find <Return> markAll
.bar.find insert 0 "greet"
markAll
.t yview 1.0
focus .t

# Under scripts/demo the editor tells when it is drawn and then ends by itself.
if {[info exists env(GV_DEMO_READY)]} {
    after 1500 {
        update
        set f [open $env(GV_DEMO_READY) w]
        puts $f ready
        close $f
    }
    after 6000 {destroy .}
}
