# gallery.tcl --
#
#	The toolkit's gallery: a menubar, labels, buttons, check- and radiobuttons in frames with
#	reliefs and colours, an option menu and a small form of entries. Run it with scripts/demo (which saves a screenshot to build/demo.png) or
#	scripts/gvsh demo/gallery.tcl.

package require Gv

if {[info commands wm] ne ""} {
    wm title . "Gv gallery"
    wm geometry . 420x470+40+40
}
gv appname gallery

# A menubar with cascades, check and radio entries, and accelerators shown beside the labels;
# popup entries with colours of their own, a disabled one and a bitmap.
menu .mbar
menu .mbar.file -tearoff 0
.mbar.file add command -label "New" -underline 0 -accelerator "Ctrl+N" \
    -command {set gallery(status) "new"}
.mbar.file add command -label "Open..." -underline 0 -accelerator "Ctrl+O"
.mbar.file add separator
.mbar.file add command -label "Exit" -underline 1 -command {destroy .}
menu .mbar.view -tearoff 0
.mbar.view add checkbutton -label "Toolbar" -underline 0 -variable gallery(toolbar)
.mbar.view add checkbutton -label "Status bar" -underline 0 -variable gallery(statusbar)
.mbar.view add separator
.mbar.view add radiobutton -label "Small icons" -value small -variable gallery(icons)
.mbar.view add radiobutton -label "Large icons" -value large -variable gallery(icons)
.mbar.view add cascade -label "Zoom" -underline 0 -menu .mbar.view.zoom
menu .mbar.view.zoom -tearoff 0
foreach z {50 100 200} {
    .mbar.view.zoom add radiobutton -label "$z%" -value $z -variable gallery(zoom)
}
.mbar.view add separator
.mbar.view add command -label "Highlighted" -foreground #b00000 -activebackground #ffe080 \
    -activeforeground #b00000
.mbar.view add command -label "Greyed out" -state disabled -accelerator "F9"
menu .mbar.help -tearoff 0
.mbar.help add command -label "About" -underline 0 -accelerator "F1"
.mbar.help add command -label "Info" -bitmap info
# The window's system menu gets an entry of its own: a cascade to the menu ".mbar.system".
menu .mbar.system -tearoff 0
.mbar.system add command -label "About the gallery" -command {set gallery(status) "about"}
.mbar add cascade -label "File" -underline 0 -menu .mbar.file
.mbar add cascade -label "View" -underline 0 -menu .mbar.view
.mbar add cascade -label "Help" -underline 0 -menu .mbar.help
.mbar add cascade -label "System" -menu .mbar.system
array set gallery {toolbar 1 statusbar 0 icons large zoom 100}
. configure -menu .mbar

# Labels in frames of every relief.
frame .reliefs -bd 2 -relief groove
pack .reliefs -side top -fill x -padx 6 -pady 6
foreach relief {flat raised sunken groove ridge solid} {
    label .reliefs.$relief -text $relief -relief $relief -bd 2 -width 7 -pady 4
    pack .reliefs.$relief -side left -padx 3 -pady 6
}

# Buttons with colours, a default ring and a disabled one.
frame .buttons -bd 2 -relief raised -bg #d8e4f0
pack .buttons -side top -fill x -padx 6 -pady 2
set gallery(clicks) 0
label .buttons.count -textvariable gallery(status) -bg #d8e4f0 -width 12 -anchor w
button .buttons.ok -text "OK" -width 8 -default active \
    -command {set gallery(status) "clicks: [incr gallery(clicks)]"}
button .buttons.red -text "Red" -bg #c03030 -fg white -activebackground #e05050 -width 8
button .buttons.off -text "Disabled" -state disabled -width 8
set gallery(status) "clicks: 0"
pack .buttons.ok .buttons.red .buttons.off -side left -padx 4 -pady 6
pack .buttons.count -side left -padx 4

# Check- and radiobuttons, with and without indicators.
frame .choices -bd 2 -relief sunken
pack .choices -side top -fill both -expand 1 -padx 6 -pady 6
frame .choices.checks
frame .choices.radios
pack .choices.checks .choices.radios -side left -fill y -padx 8 -pady 4
set gallery(bold) 1
checkbutton .choices.checks.bold -text "Bold" -variable gallery(bold) -anchor w
checkbutton .choices.checks.italic -text "Italic" -variable gallery(italic) -anchor w
checkbutton .choices.checks.toggle -text "Toggle" -indicatoron 0 -selectcolor #f0e080 \
    -variable gallery(toggle) -width 8
pack .choices.checks.bold .choices.checks.italic .choices.checks.toggle -side top -fill x \
    -pady 1
set gallery(size) medium
foreach size {small medium large} {
    radiobutton .choices.radios.$size -text [string totitle $size] -value $size \
        -variable gallery(size) -anchor w
    pack .choices.radios.$size -side top -fill x -pady 1
}
radiobutton .choices.radios.push -text "Push-style" -value push -variable gallery(size) \
    -indicatoron 0 -selectcolor #a0d0a0 -width 10
pack .choices.radios.push -side top -pady 2

# A line of mixed scripts: the characters the label's face lacks come from other installed
# faces (arrows and Greek from a Latin face, Han from a CJK face). Tab and Shift-Tab move the
# focus through the buttons above.
label .scripts -text "Mixed scripts: a\u2192b \u00b0 \u20ac \u03a9 \u4e2d\u6587 \u65e5\u672c\u8a9e" \
    -font {Arial 12} -anchor w
pack .scripts -side top -fill x -padx 8 -pady 4

# Images: a GIF in a label, a PNG with transparency on buttons, a bitmap image from XBM data.
set imgDir [file join [file dirname [info script]] images]
frame .images -bd 2 -relief groove
pack .images -side top -fill x -padx 6 -pady 2
image create photo gallery::gradient -file [file join $imgDir gradient.gif]
image create photo gallery::target -file [file join $imgDir target.png]
image create bitmap gallery::check -foreground #207020 -data {
    #define check_width 16
    #define check_height 12
    static char check_bits[] = {
        0x00, 0x60, 0x00, 0x70, 0x00, 0x38, 0x00, 0x1c, 0x00, 0x0e, 0x06, 0x07,
        0x8e, 0x03, 0xdc, 0x01, 0xf8, 0x00, 0x70, 0x00, 0x20, 0x00, 0x00, 0x00 };
}
label .images.gif -image gallery::gradient -relief sunken -bd 2
button .images.png -image gallery::target -command {set gallery(status) "target hit"}
checkbutton .images.toggle -image gallery::target -selectimage gallery::gradient \
    -indicatoron 0 -variable gallery(picture)
label .images.xbm -image gallery::check
pack .images.gif .images.png .images.toggle .images.xbm -side left -padx 6 -pady 4

# A small form: an option menu, a plain entry, a password entry (-show) and an entry that
# takes digits only (validated on each key).
frame .form -bd 2 -relief groove
pack .form -side top -fill x -padx 6 -pady 4
label .form.lcolour -text "Colour:" -anchor e
set gallery(colour) green
set gallery(colourMenu) [gvOptionMenu .form.colour gallery(colour) red green blue]
label .form.lname -text "Name:" -anchor e
entry .form.name -width 20
.form.name insert 0 "Ada Lovelace"
label .form.lpass -text "Password:" -anchor e
entry .form.pass -width 20 -show *
.form.pass insert 0 secret
label .form.lage -text "Age (digits):" -anchor e
entry .form.age -width 6 -validate key -validatecommand {string is digit %P}
.form.age insert 0 36
grid .form.lcolour .form.colour -sticky w -padx 4 -pady 1
grid .form.lname .form.name -sticky w -padx 4 -pady 1
grid .form.lpass .form.pass -sticky w -padx 4 -pady 1
grid .form.lage .form.age -sticky w -padx 4 -pady 1
grid configure .form.lcolour .form.lname .form.lpass .form.lage -sticky e

# The canvas demo opens beside the gallery.
if {[file exists [file join [file dirname [info script]] canvas.tcl]]} {
    source [file join [file dirname [info script]] canvas.tcl]
}

# Under scripts/demo the gallery tells when it is drawn and then ends by itself.
if {[info exists env(GV_DEMO_READY)]} {
    after 1500 {
        update
        set f [open $env(GV_DEMO_READY) w]
        puts $f ready
        close $f
    }
    after 6000 {destroy .}
}
