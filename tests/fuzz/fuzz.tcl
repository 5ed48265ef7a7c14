# fuzz.tcl --
#
#	The command hunt: calls every command and subcommand of the toolkit (and of dde and
#	registry) with random and hostile arguments, in one process for one seed.
#
#	    tclsh fuzz.tcl SEED CALLS LOGFILE ?-exclude {cmd ...}? ?-quiet?
#
#	The commands are found at run time: what "package require Gv" (and dde, registry) adds
#	to "info commands", the widget classes among them (a command that makes a window from
#	a path name), their options (from "configure") and the subcommands of everything (from
#	the error message that an unknown subcommand gives). So commands added to the toolkit
#	later are hunted without any change here.
#
#	Every call is written to LOGFILE before it runs, as a line of a script that replays
#	the run (the file starts with what the replay needs). The last line is "# done N" when
#	all CALLS calls returned. Arguments are drawn from: empty, huge, negative and
#	non-finite numbers, screen distances, unbalanced braces and brackets, a 1 MB string,
#	non-BMP characters, options of the target and of other classes, existing, destroyed
#	and impossible window paths, event patterns, and callbacks that destroy or rename
#	windows, re-enter update or raise errors.

set fzSeed [lindex $argv 0]
set fzCalls [lindex $argv 1]
set fzLogFile [lindex $argv 2]
set fzExclude {}
set fzQuiet 0
foreach {opt value} [lrange $argv 3 end] {
    switch -- $opt {
        -exclude {set fzExclude $value}
        -quiet {set fzQuiet $value}
    }
}
if {![string is integer -strict $fzSeed] || ![string is integer -strict $fzCalls]
        || $fzLogFile eq ""} {
    puts stderr "usage: fuzz.tcl SEED CALLS LOGFILE ?-exclude {cmd ...}?"
    exit 2
}
expr {srand($fzSeed)}

set fzLog [open $fzLogFile w]
fconfigure $fzLog -buffering line -translation lf -encoding utf-8

# The prelude of the replay script: what every run sets up before its first call.
set fzPrelude {
package require Gv
catch {package require dde 1.1}
catch {package require registry 1.0}
proc bgerror {args} {}
set ::fz(big) [string repeat "x\u00e9 " 349525]
set ::fz(sandbox) {HKEY_CURRENT_USER\Software\GvFuzz}
wm geometry . 200x200+0+0
}
puts $fzLog "# fuzz seed $fzSeed, $fzCalls calls"
puts $fzLog [string trim $fzPrelude]

# What the Tcl core has (with the procedures its library can load on demand).
catch {auto_load_index}
set fzBefore [concat [info commands] [array names ::auto_index]]
eval $fzPrelude
catch {registry delete $::fz(sandbox)}

# Commands that wait for the user or end the process are never called.
set fzNever {exit gvwait vwait send}
proc fzNeverCalled {cmd} {
    if {$cmd in $::fzNever || $cmd in $::fzExclude} {
        return 1
    }
    return [regexp -nocase {dialog|messagebox|getopenfile|getsavefile|choosecolor|choosedir} $cmd]
}

# fzLogged script --
#	Logs a script, then runs it at global level; errors are the normal outcome.
proc fzLogged {script} {
    puts $::fzLog $script
    catch {uplevel #0 $script}
}

# fzWords message --
#	The choices that an error message lists ("must be a, b, or c", "should be one of ..."),
#	or nothing.
proc fzWords {msg} {
    if {![regexp {(?:must be|should be one of|should be)\s+(.*)$} $msg -> list]} {
        return {}
    }
    set list [string trimright $list .]
    regsub -all {,?\s+or\s+} $list {, } list
    set words {}
    foreach w [split $list ,] {
        set w [string trim $w]
        if {[regexp {^-?[A-Za-z][A-Za-z0-9_:.-]*$} $w]} {
            lappend words $w
        }
    }
    return $words
}

# fzSubcommands prefix --
#	The subcommands that prefix (a list of words) accepts, from the message of a bogus one.
proc fzSubcommands {prefix} {
    set script [concat [list {*}$prefix] [list \u0001bogus]]
    puts $::fzLog $script
    catch {uplevel #0 $script} msg
    return [fzWords $msg]
}

# Discovery: plain commands, widget classes (with options and instance subcommands), and one
# more level of subcommands.
set fzCommands {}
foreach c [lsort [info commands]] {
    if {$c in $fzBefore || [string match fz* $c] || $c eq "bgerror" || [string index $c 0] eq "."
            || [fzNeverCalled $c]} {
        continue
    }
    lappend fzCommands $c
}
foreach c {dde registry} {
    if {$c ni $fzCommands && [info commands $c] ne "" && ![fzNeverCalled $c]} {
        lappend fzCommands $c
    }
}
array set fzSubs {}
array set fzClassOptions {}
array set fzClassSubs {}
array set fzClassCmd {}
set fzWidgetCmds {}
foreach c $fzCommands {
    if {$c in {destroy dde registry}} {
        set fzSubs($c) [fzSubcommands [list $c]]
        continue
    }
    fzLogged [list $c .fzprobe]
    if {[winfo exists .fzprobe]} {
        set class [winfo class .fzprobe]
        lappend fzWidgetCmds $c
        set fzClassCmd($class) $c
        set opts {}
        catch {
            foreach optSpec [.fzprobe configure] {
                lappend opts [lindex $optSpec 0]
            }
        }
        set fzClassOptions($c) $opts
        set fzClassSubs($c) [fzSubcommands [list .fzprobe]]
        foreach s $fzClassSubs($c) {
            set fzSubs(.fzprobe/$c/$s) [fzSubcommands [list .fzprobe $s]]
        }
        fzLogged {destroy .fzprobe}
    } else {
        set fzSubs($c) [fzSubcommands [list $c]]
    }
}
foreach c $fzCommands {
    if {![info exists fzSubs($c)]} {
        continue
    }
    foreach s $fzSubs($c) {
        # Deeper words of the calls that are commands in their own right (font configure,
        # wm attributes, image create, ...): asked with a bogus next word.
        if {$c in {dde}} {
            continue
        }
        set fzSubs($c/$s) [fzSubcommands [list $c $s]]
    }
}
set fzAllOptions {}
foreach c $fzWidgetCmds {
    foreach o $fzClassOptions($c) {
        if {$o ni $fzAllOptions} {
            lappend fzAllOptions $o
        }
    }
}
if {!$fzQuiet} {
    puts "fuzz: [llength $fzCommands] commands, widget classes: $fzWidgetCmds"
}

# ---------------------------------------------------------------------------------------
# Random values.

proc fzPick {list} {
    if {[llength $list] == 0} {
        return {}
    }
    lindex $list [expr {int(rand() * [llength $list])}]
}
proc fzChance {p} {
    expr {rand() < $p}
}

set fzNumbers {0 1 -1 2 10 -10 100 2147483647 -2147483648 2147483648 4294967295 -4294967296
    99999999999999999999 1e308 -1e308 1e-308 nan NaN inf -inf Inf 0.5 -0.5 1.5e3 0x7fffffff
    1000000i -1000000i 1000000c 1c 10p 3m -3m 0i 1e10p 0.0001 007 08 1_0 +5 { 5} {5 } 1e}
set fzStrings [list {} { } "\{" "\}" "\[" "\]" "\"" "\\" "\{a b" "a \}b" {a b c} "\U0001F600" \
    "x\U0001F600y\U00010348" "\u0000" "\u00e9\u4e2d" "%W %x %y %%" <Button-1> <<Fuzz>> \
    "<Key-\U0001F600>" <Destroy> <Configure> <Map> <Unmap> <Expose> <Double-Triple-1> <> << \
    @10,10 @-5,100000 end active anchor insert sel.first 1.0 end-1c 0,0 red #12 #zzzzzz \
    #ffffffffffff gray50 @nosuchfile.xbm {Helvetica -12 bold} {Courier 100000} {{} {}} \
    horizontal vertical top bottom left right both x y none nw se center n s e w \
    raised sunken flat groove ridge solid normal disabled readonly true false yes off \
    -displayof -nice -in -x -y -relx -width -height -anchor -side -fill -expand -row -column \
    -sticky -weight -minsize -pad -when tail head now mark -data -format -file -type \
    PRIMARY CLIPBOARD STRING UTF8_STRING TARGETS WM_DELETE_WINDOW TclEval HKEY_CURRENT_USER \
    HKEY_NOWHERE\\x {HKEY_CURRENT_USER\Software\GvFuzz\a b} sz dword binary multi_string \
    expand_sz dword_big_endian link none 64 -32bit]

# A window path: mostly one that exists (or did), sometimes an impossible one.
proc fzWindow {} {
    set r [expr {rand()}]
    if {$r < 0.75} {
        set all [fzAllWindows]
        if {[llength $all] > 0} {
            return [fzPick $all]
        }
    }
    if {$r < 0.85 && [info exists ::fzGone] && [llength $::fzGone] > 0} {
        return [fzPick $::fzGone]
    }
    fzPick {. .nosuch .nosuch.child {} .. .a..b .fz0.x . }
}
proc fzAllWindows {} {
    set out {}
    set todo .
    while {[llength $todo] > 0} {
        set w [lindex $todo 0]
        set todo [lrange $todo 1 end]
        lappend out $w
        foreach c [winfo children $w] {
            lappend todo $c
        }
    }
    return $out
}
# A window other than ".": a callback target that may be destroyed or renamed.
proc fzVictim {} {
    set all [lrange [fzAllWindows] 1 end]
    if {[llength $all] == 0} {
        return .nosuch
    }
    fzPick $all
}

# A callback script: destroys or renames a window, re-enters update, raises an error.
proc fzCallback {} {
    set v [fzVictim]
    set choices [list [list destroy $v] [list rename $v {}] update {update idletasks} \
        {error fuzz} {return -code break} {return -code continue} \
        [list $v configure [fzPick $::fzAllOptions] [fzPick $::fzNumbers]] \
        [list after 0 [list destroy $v]] [list event generate $v <Configure>] \
        [list event generate $v <Destroy>] [list event generate $v <Unmap>] \
        "[list destroy $v]; update" {set ::fz(x) [info level]} {}]
    fzPick $choices
}

# fzValue option --
#	One argument word (already quoted as a script word) for option (may be empty).
proc fzValue {{option {}}} {
    set r [expr {rand()}]
    if {[regexp {command|cmd|script|proc} $option] || ($r < 0.12)} {
        return [list [fzCallback]]
    }
    if {[regexp {variable} $option] && [fzChance 0.7]} {
        return [list ::fz(v[expr {int(rand() * 4)}])]
    }
    if {$r < 0.14} {
        return {$::fz(big)}
    }
    if {$r < 0.45} {
        return [list [fzPick $::fzNumbers]]
    }
    if {$r < 0.60} {
        return [list [fzWindow]]
    }
    if {$r < 0.68} {
        return [list [fzPick $::fzAllOptions]]
    }
    if {$r < 0.72} {
        # A list of numbers, as for -tabs, -scrollregion or coordinates.
        set l {}
        for {set i [expr {int(rand() * 6)}]} {$i > 0} {incr i -1} {
            lappend l [fzPick $::fzNumbers]
        }
        return [list $l]
    }
    return [list [fzPick $::fzStrings]]
}

# fzArgs n ?options? --
#	n argument words; with options, mostly option/value pairs from them.
proc fzArgs {n {options {}}} {
    set words {}
    for {set i 0} {$i < $n} {incr i} {
        if {[llength $options] > 0 && [fzChance 0.7]} {
            set o [fzPick $options]
            lappend words [list $o] [fzValue $o]
            incr i
        } else {
            lappend words [fzValue]
        }
    }
    return $words
}

# fzSubcommandCall prefixWords key --
#	A call of a subcommand under prefix (its words), with random arguments.
proc fzSubcommandCall {prefixWords key options} {
    set subs {}
    if {[info exists ::fzSubs($key)]} {
        set subs $::fzSubs($key)
    }
    set words $prefixWords
    if {[llength $subs] > 0 && [fzChance 0.92]} {
        set s [fzPick $subs]
        lappend words [list $s]
        set deeper {}
        if {[info exists ::fzSubs($key/$s)]} {
            set deeper $::fzSubs($key/$s)
        }
        if {[llength $deeper] > 0 && [fzChance 0.5]} {
            lappend words [list [fzPick $deeper]]
        }
    }
    lappend words {*}[fzArgs [expr {int(rand() * 6)}] $options]
    join $words " "
}

# ---------------------------------------------------------------------------------------
# The calls.

set fzGone {}
set fzSerial 0

# The registry is only written below the sandbox key: any key argument is moved there.
proc fzRegistryCall {} {
    set sub [fzPick [concat $::fzSubs(registry) bogus]]
    set key "$::fz(sandbox)\\[fzPick {a b a\\b {} c\\d\\e}]"
    if {[fzChance 0.15]} {
        set key [fzPick {{} HKEY_NOWHERE HKEY_NOWHERE\\x \\\\nosuchhost\\HKEY_CURRENT_USER\\x
            HKEY_CURRENT_USER\\ HKEY_LOCAL_MACHINE\\SOFTWARE\\GvFuzzNoAccess\\x}]
        if {$sub in {delete set}} {
            set key "$::fz(sandbox)\\[fzPick {{} \\ x\\}]"
        }
    }
    set words [list registry $sub]
    if {[fzChance 0.2]} {
        lappend words [fzPick {-32bit -64bit -bogus}]
    }
    lappend words [list $key]
    lappend words {*}[fzArgs [expr {int(rand() * 4)}]]
    join $words " "
}

# dde calls that would reach other processes (and wait for them) get wrong arguments only.
proc fzDdeCall {} {
    set sub [fzPick [concat $::fzSubs(dde) bogus]]
    set words [list dde $sub]
    if {$sub in {execute request poke services eval}} {
        lappend words {*}[fzArgs [expr {int(rand() * 2)}]]
    } else {
        lappend words {*}[fzArgs [expr {int(rand() * 4)}]]
    }
    join $words " "
}

proc fzNextCall {} {
    set windows [llength [fzAllWindows]]
    set r [expr {rand()}]
    if {($r < 0.22 || $windows < 4) && $windows < 60 && [llength $::fzWidgetCmds] > 0} {
        # A new widget, sometimes inside another one, with random options.
        set cmd [fzPick $::fzWidgetCmds]
        set parent [fzPick [fzAllWindows]]
        if {$parent eq "." || [fzChance 0.5]} {
            set parent ""
        }
        set path $parent.fz[incr ::fzSerial]
        set script "[list $cmd $path] [join [fzArgs [expr {int(rand() * 6)}] \
            $::fzClassOptions($cmd)] { }]"
        if {[fzChance 0.6]} {
            append script "; " [fzPick [list [list pack $path] [list grid $path] \
                [list place $path -x [expr {int(rand() * 150)}] -y [expr {int(rand() * 150)}]] \
                [list pack $path -fill both -expand 1] [list grid $path -sticky nsew]]]
        }
        return $script
    }
    if {$windows >= 60 || $r < 0.27} {
        set v [fzVictim]
        lappend ::fzGone $v
        return [list destroy $v]
    }
    if {$r < 0.55} {
        # A widget's own command.
        set w [fzWindow]
        set cmd {}
        if {[winfo exists $w] && [info exists ::fzClassCmd([winfo class $w])]} {
            set cmd $::fzClassCmd([winfo class $w])
        } else {
            set cmd [fzPick $::fzWidgetCmds]
        }
        if {$cmd eq ""} {
            return update
        }
        set options $::fzClassOptions($cmd)
        if {[fzChance 0.3]} {
            return "[list $w configure] [join [fzArgs [expr {1 + int(rand() * 6)}] $options] { }]"
        }
        return [fzSubcommandCall [list [list $w]] .fzprobe/$cmd $options]
    }
    if {$r < 0.60} {
        return [fzPick {update {update idletasks} update}]
    }
    if {$r < 0.66} {
        set w [fzWindow]
        return "[list bind $w [fzPick {<Button-1> <Configure> <Map> <Unmap> <Destroy> <Expose>
            <Enter> <KeyPress> <<Fuzz>> <FocusIn> <Motion>}] [fzCallback]]"
    }
    if {$r < 0.72} {
        set w [fzWindow]
        set event [fzPick {<Button-1> <ButtonRelease-1> <Configure> <Map> <Unmap> <Destroy>
            <Expose> <Enter> <Leave> <KeyPress-a> <<Fuzz>> <FocusIn> <Motion> <Button-3>
            <MouseWheel> <Property> <Visibility> <Reparent>}]
        # A press at a menubutton or menu posts a native menu, which waits for the user like
        # a dialog (until a real click elsewhere): such presses are not made.
        if {$event in {<Button-1> <Button-3>} && ![catch {winfo class $w} class]
                && $class in {Menubutton Menu}} {
            set event <ButtonRelease-1>
        }
        return "[list event generate $w $event] [join [fzArgs [expr {int(rand() * 4)}] \
            {-x -y -when -state -width -height -button -keysym -data -detail -root -rootx
            -above -borderwidth -count -sendevent -override}] { }]"
    }
    set cmd [fzPick $::fzCommands]
    if {$cmd eq "registry"} {
        return [fzRegistryCall]
    }
    if {$cmd eq "dde"} {
        return [fzDdeCall]
    }
    if {$cmd in $::fzWidgetCmds} {
        # A creation with a hostile path or options.
        return "[list $cmd [fzWindow]] [join [fzArgs [expr {int(rand() * 5)}] \
            $::fzClassOptions($cmd)] { }]"
    }
    fzSubcommandCall [list [list $cmd]] $cmd $::fzAllOptions
}

puts $fzLog "# calls"
# fzAlive: whether "." still exists; a call may have destroyed it behind the hunt's back
# (a binding, a renamed command), which ends the application and so the run.
proc fzAlive {} {
    expr {![catch {winfo exists .} alive] && $alive}
}
for {set fzN 0} {$fzN < $fzCalls && [fzAlive]} {incr fzN} {
    set script [fzNextCall]
    # Destroying "." ends the application (and the hunt): its windows are destroyed instead.
    if {[string match "destroy *" $script] && [catch {
        set words [lrange $script 1 end]
        set script [concat destroy [lmap w $words {expr {$w eq "." ? "[fzVictim]" : $w}}]]
    }]} {
        set script [list destroy [fzVictim]]
    }
    fzLogged $script
    if {$fzN % 25 == 24} {
        fzLogged update
    }
}
catch {registry delete $::fz(sandbox)}
puts $fzLog "# done $fzN"
close $fzLog
exit 0
