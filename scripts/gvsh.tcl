# The windowing shell used by scripts/gvsh: loads the toolkit, runs the script named by the
# first argument (or reads commands from standard input), then serves events until "." is gone.
# Scripts and standard input are UTF-8; standard output is UTF-8 and flushed line by line, so
# that what a running application prints shows at once.
set gvshScript [lindex $argv 0]
set argv [lrange $argv 1 end]
set argc [llength $argv]
if {$gvshScript ne ""} {
    set argv0 $gvshScript
}
fconfigure stdout -encoding utf-8 -buffering line
fconfigure stderr -encoding utf-8
fconfigure stdin -encoding utf-8
package require Gv

# gvshMainExists --
#	Whether the main window is still there. A script that destroyed "." has ended the
#	application normally; winfo then no longer answers.
proc gvshMainExists {} {
    expr {![catch {winfo exists .} exists] && $exists}
}

if {$gvshScript ne ""} {
    if {[catch {uplevel #0 [list source -encoding utf-8 $gvshScript]} msg opts]} {
        puts stderr [dict get $opts -errorinfo]
        exit 1
    }
} else {
    set tcl_interactive 0
    set gvshCommand ""
    while {[gets stdin line] >= 0} {
        append gvshCommand $line \n
        if {[info complete $gvshCommand]} {
            if {[catch {uplevel #0 $gvshCommand} msg]} {
                puts stderr $msg
            } elseif {$msg ne ""} {
                puts $msg
            }
            set gvshCommand ""
        }
    }
}
if {[gvshMainExists]} {
    gvwait window .
}
exit 0
