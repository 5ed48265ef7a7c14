# gallery.tcl --
#
#	The toolkit's gallery: a window showing what Gv can do so far. Run it with scripts/demo
#	(which saves a screenshot to build/demo.png) or scripts/gvsh demo/gallery.tcl.

package require Gv

if {[info commands wm] ne ""} {
    wm title . "Gv gallery"
    wm geometry . 320x200+40+40
}
gv appname gallery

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
