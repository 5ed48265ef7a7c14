# bench/storm.tcl N: an event storm. N generated events (mouse, keys, crossing, focus,
# structure and virtual events, most queued with -when tail) go to widgets of every class
# while other widgets are created and destroyed under them, and bindings on the classes
# destroy or rename the targets now and then. Printed on one line:
#   N stormSec usPerEvent baselineUsPerEvent ratio kbGrowth survived
# where the baseline is the same number of events sent to one plain frame that never goes
# away, measured first in the same process, and kbGrowth is the private memory growth
# over the storm (test extension).
lassign $argv n
package require Gv
load [file join [lindex $::env(TCLLIBPATH) 0] gvtest.dll] Gvtest
# Private memory in KB (the test extension gives bytes, or {workingSetKB privateKB}).
proc kb {} {
    set m [gvtest::memory]
    expr {[llength $m] == 1 ? $m / 1024 : [lindex $m 1]}
}
proc bgerror {args} {}
wm geometry . 400x400+0+0
update
# Each event with the fields it takes.
set events {}
foreach e {<Button-1> <ButtonRelease-1> <Motion> <Enter> <Leave> <KeyPress-a> <KeyRelease-a>
    <<Storm>> <Button-3>} {
    lappend events [list $e -when tail -x 5 -y 5]
}
foreach e {<FocusIn> <FocusOut> <Configure> <Expose> <Map> <Unmap> <Destroy>} {
    lappend events [list $e -when tail]
}
set classes {}
foreach c {label button checkbutton radiobutton frame message scrollbar listbox scale entry
    canvas text} {
    if {[info commands $c] ne ""} {
        lappend classes $c
    }
}

# The baseline: the same events, to one frame that stays.
frame .base -width 50 -height 50
pack .base
update
set t [clock microseconds]
for {set i 0} {$i < $n} {incr i} {
    event generate .base {*}[lindex $events [expr {$i % [llength $events]}]]
    if {$i % 500 == 499} {
        update
    }
}
update
set base [expr {double([clock microseconds] - $t) / $n}]
destroy .base

# The storm.
foreach c $classes {
    bind [string totitle $c] <<Storm>> {if {rand() < 0.02} {destroy %W}}
    bind [string totitle $c] <Button-3> {if {rand() < 0.01} {catch {rename %W {}}}}
}
set serial 0
set live {}
set m0 [kb]
set t [clock microseconds]
for {set i 0} {$i < $n} {incr i} {
    if {$i % 50 == 0} {
        # Widgets come and go.
        set c [lindex $classes [expr {$serial % [llength $classes]}]]
        set w .s[incr serial]
        if {![catch {$c $w}]} {
            catch {pack $w}
            lappend live $w
        }
        if {[llength $live] > 30} {
            catch {destroy [lindex $live 0]}
            set live [lrange $live 1 end]
        }
    }
    set w [lindex $live [expr {$i % max(1, [llength $live])}]]
    if {[winfo exists $w]} {
        catch {event generate $w {*}[lindex $events [expr {$i % [llength $events]}]]}
    }
    if {$i % 500 == 499} {
        update
    }
}
update
set storm [expr {double([clock microseconds] - $t) / $n}]
puts [format "%d %.2f %.1f %.1f %.2f %d %d" $n [expr {$storm * $n / 1e6}] $storm $base \
    [expr {$storm / $base}] [expr {[kb] - $m0}] [winfo exists .]]
exit 0
