# bench/soak.tcl CYCLES ?CLASS ...?: create/destroy cycles of every widget class with options,
# bindings and geometry. Each cycle makes one widget of each class (in a frame that is packed,
# gridded or placed in turn), gives it options, a binding and a variable where it has one,
# maps it (update) and destroys the frame. Prints one line per class:
#   CLASS kbAt1000 kbAtCycles growthKb growthPerKCycleKb baselineGrowthKb gdiGrowth
# where the memory is the process's private bytes (from the test extension), measured after
# 1,000 cycles and after CYCLES cycles, and the baseline is the growth over the same span of a
# loop that only creates and destroys plain frames (no options), measured in the same run: a
# class whose growth stays within the baseline's is flat. gdiGrowth is the change of the
# process's GDI objects over the same span (0 when nothing is left behind).
# A toplevel is also a native wrapper window: for it a second baseline, a bare native wrapper
# with a child (the same classes of styles, the same icon, shown and painted once, made and
# destroyed by the test extension) over the same number of cycles in the same process:
#   toplevel-native NATIVE_KB_AT_1000 NATIVE_KB_AT_CYCLES nativeGrowthKb nativePerKCycleKb
#       netGrowthPerKCycleKb
# where the net growth is the toplevel's minus the bare wrapper's: what the toolkit adds to
# what the system itself costs per window.
lassign $argv cycles
set classes [lrange $argv 1 end]
package require Gv
load [file join [lindex $::env(TCLLIBPATH) 0] gvtest.dll] Gvtest
foreach c $classes {
    if {[info commands $c] eq ""} {
        exit 0
    }
}
# Private memory in KB (the test extension gives bytes, or {workingSetKB privateKB}).
proc kb {} {
    set m [gvtest::memory]
    expr {[llength $m] == 1 ? $m / 1024 : [lindex $m 1]}
}
wm geometry . 300x300+0+0
update

# Options and extras per class; classes not listed get -borderwidth and -relief only.
array set extra {
    label       {-text soak -textvariable ::soak(t) -font {Courier 10} -image {} -bg #102030}
    button      {-text soak -command {set ::soak(x) 1} -default active -padx 3}
    checkbutton {-text soak -variable ::soak(c) -onvalue yes -offvalue no -indicatoron 1}
    radiobutton {-text soak -variable ::soak(r) -value a -selectcolor red}
    frame       {-width 20 -height 20 -bg #203040}
    toplevel    {-width 20 -height 20}
    message     {-text "soak soak soak soak" -aspect 200 -textvariable ::soak(m)}
    scrollbar   {-orient horizontal -command {set ::soak(s)}}
    listbox     {-listvariable ::soak(l) -height 3 -selectmode extended}
    scale       {-from 0 -to 10 -variable ::soak(v) -orient horizontal -label soak}
    entry       {-textvariable ::soak(e) -width 8}
    canvas      {-width 40 -height 40 -scrollregion {0 0 100 100}}
    text        {-width 10 -height 3 -wrap word}
    menubutton  {-text soak}
}
set ::soak(l) {a b c}

proc cycle {class i} {
    global extra
    # Every cycle starts from the same values: the entry's insert and the listbox's insert
    # would otherwise lengthen the shared variables by a few characters per cycle, which is
    # growth of the script's own data, not of the toolkit.
    array unset ::soak
    set ::soak(l) {a b c}
    frame .f
    set opts [expr {[info exists extra($class)] ? $extra($class) : {}}]
    set w .f.w
    if {[catch {$class $w {*}$opts -borderwidth 2 -relief sunken}]} {
        catch {destroy $w}
        $class $w
    }
    bind $w <Enter> {set ::soak(enter) %W}
    bind $w <<Soak>> {set ::soak(v2) %x}
    if {[winfo class $w] ne "Toplevel"} {
        switch [expr {$i % 3}] {
            0 {pack $w -fill both -expand 1}
            1 {grid $w -sticky nsew}
            2 {place $w -x 5 -y 5 -relwidth 0.5}
        }
    }
    switch -- $class {
        listbox {$w insert end x y z; $w selection set 0 end}
        text {$w insert end "soak\nsoak"; $w tag add sel 1.0 end}
        canvas {$w create line 0 0 30 30; $w create rectangle 5 5 20 20 -fill red}
        entry {$w insert end soak; $w selection range 0 end}
    }
    pack .f
    event generate $w <<Soak>> -x 3
    update
    destroy .f
}

proc run {class from to} {
    for {set i $from} {$i < $to} {incr i} {
        cycle $class $i
    }
}
proc baseline {from to} {
    for {set i $from} {$i < $to} {incr i} {
        frame .f
        pack .f
        update
        destroy .f
    }
}

if {[llength $classes] == 0} {
    foreach c {label button checkbutton radiobutton frame toplevel message scrollbar listbox
        scale entry canvas text menubutton} {
        if {[info commands $c] ne ""} {
            lappend classes $c
        }
    }
}
# Warm-up: fonts, GCs, colours and class bindings made once.
baseline 0 200
set b0 [kb]
baseline 200 1000
set b1 [kb]
baseline 1000 $cycles
set b2 [kb]
set baseGrowth [expr {$b2 - $b1}]
puts [format "baseline(frame) %d %d %d %.1f %d" $b1 $b2 $baseGrowth \
    [expr {1000.0 * $baseGrowth / ($cycles - 1000)}] $baseGrowth]
proc gdi {} {
    dict get [gvtest::resources] gdi
}
proc native {from to} {
    for {set i $from} {$i < $to} {incr i} {
        gvtest::barewindow show
        update
        gvtest::barewindow destroy
    }
}
foreach class $classes {
    run $class 0 1000
    set m1 [kb]
    set gdi1 [gdi]
    run $class 1000 $cycles
    set m2 [kb]
    set gdi2 [gdi]
    set g [expr {$m2 - $m1}]
    set perK [expr {1000.0 * $g / ($cycles - 1000)}]
    puts [format "%s %d %d %d %.1f %d %d" $class $m1 $m2 $g $perK $baseGrowth \
        [expr {$gdi2 - $gdi1}]]
    if {$class eq "toplevel"} {
        native 0 1000
        set n1 [kb]
        native 1000 $cycles
        set n2 [kb]
        set ng [expr {$n2 - $n1}]
        set nPerK [expr {1000.0 * $ng / ($cycles - 1000)}]
        puts [format "toplevel-native %d %d %d %.1f %.1f" $n1 $n2 $ng $nPerK [expr {$perK - $nPerK}]]
    }
}
exit 0
