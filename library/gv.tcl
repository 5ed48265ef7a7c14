# gv.tcl --
#
#	The toolkit's start-up script, sourced when an interpreter loads Gv. It sets up what
#	every application shares: the library's location, the safe-interpreter hook, and the
#	class bindings as the widget classes arrive.

package require Tcl 8.6

namespace eval ::gv {
    # Script-level state of the library.
    variable library $::gv_library
}

# ::safe::GvInit --
#	Called in the master when a safe interpreter initialises the toolkit: the argument string
#	for that interpreter's start-up options (none by default).
namespace eval ::safe {
    if {[info commands ::safe::GvInit] eq ""} {
        proc GvInit {slave} {
            return ""
        }
    }
}

# gvScreenChanged screen --
#	Called by the binding engine when bindings start to run on another screen (given as
#	DISPLAY.SCREEN): records it in ::gv::screen. The class bindings keep no state per screen
#	(this platform has one screen), so nothing else changes.
proc gvScreenChanged {screen} {
    set ::gv::screen $screen
    return
}

# ::gv::SourceLibrary name --
#	Evaluates the library file name at global level as "source" would, with [info script]
#	naming the file while it runs and its errors telling the file and line. It reads the file
#	through a channel: "source" first asks for the file's status, which costs a few
#	file-system round trips per file, a good part of the start-up time under Wine. A safe
#	interpreter, which may not open files, sources them.
proc ::gv::SourceLibrary {name} {
    set file [file join $::gv_library $name]
    if {[interp issafe]} {
        uplevel #0 [list source $file]
        return
    }
    set ch [open $file]
    try {
        fconfigure $ch -eofchar \x1a
        set script [read $ch]
    } finally {
        close $ch
    }
    set saved [info script $file]
    try {
        uplevel #0 $script
    } on error {msg opts} {
        # The line "uplevel" reports is the file's: name the file there, as "source" would.
        set info [dict get $opts -errorinfo]
        if {[regexp {^(.*)\n    \("uplevel" body line (\d+)\)} $info -> head line]} {
            set info "$head\n    (file \"$file\" line $line)"
        }
        return -code error -errorcode [dict get $opts -errorcode] -errorinfo $info $msg
    } finally {
        info script $saved
    }
    return
}

# Keyboard traversal, then the class bindings of the widgets.
apply {{} {
    foreach name {focus.tcl button.tcl entry.tcl listbox.tcl text.tcl menu.tcl scale.tcl} {
        ::gv::SourceLibrary $name
    }
}}

# Script packages of the library, loaded on demand.
package ifneeded gvsvg 1.0 [list source [file join $::gv_library gvsvg.tcl]]
