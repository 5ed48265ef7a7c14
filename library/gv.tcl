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

# Keyboard traversal, then the class bindings of the widgets.
source [file join $::gv_library focus.tcl]
source [file join $::gv_library button.tcl]
source [file join $::gv_library entry.tcl]
source [file join $::gv_library listbox.tcl]
source [file join $::gv_library text.tcl]
source [file join $::gv_library menu.tcl]
source [file join $::gv_library scale.tcl]

# Script packages of the library, loaded on demand.
package ifneeded gvsvg 1.0 [list source [file join $::gv_library gvsvg.tcl]]
