# console.tcl --
#
#	The console window of a windowing shell. It runs in an interpreter of its own; the
#	application is reached through "consoleinterp". Output of the application arrives
#	through gvConsoleOutput, typed commands go to the application with history, and the
#	console closes when the application's main window goes (gvConsoleExit).

namespace eval ::gv::console {
    variable history {}     ;# commands typed, oldest first
    variable historyPos 0   ;# where Up/Down are in the history
    variable prompt "% "
}

# gvConsoleInit --
#	Builds the window: a text with a scrollbar, tags for the kinds of output, a first prompt.
proc gvConsoleInit {} {
    wm title . Console
    wm protocol . WM_DELETE_WINDOW {consoleinterp eval {destroy .}}
    text .console -yscrollcommand {.sb set} -wrap char -width 80 -height 24 \
        -font {Courier 10} -undo 0
    scrollbar .sb -command {.console yview}
    pack .sb -side right -fill y
    pack .console -side left -fill both -expand 1
    .console tag configure stdout -foreground black
    .console tag configure stderr -foreground red
    .console tag configure result -foreground blue
    .console tag configure prompt -foreground gray30
    bind .console <Return> {gvConsoleInvoke; break}
    bind .console <KP_Enter> {gvConsoleInvoke; break}
    bind .console <Up> {gvConsoleHistory -1; break}
    bind .console <Down> {gvConsoleHistory 1; break}
    bind .console <KeyPress> {+gvConsoleKeepInput}
    gvConsolePrompt
    focus .console
}

# gvConsolePrompt --
#	Writes the prompt and marks where the user's input starts.
proc gvConsolePrompt {} {
    variable ::gv::console::prompt
    .console insert end $prompt prompt
    .console mark set promptEnd end-1c
    .console mark gravity promptEnd left
    .console mark set insert end
    .console see end
}

# gvConsoleKeepInput --
#	Keeps the insertion cursor inside the input line.
proc gvConsoleKeepInput {} {
    if {[.console compare insert < promptEnd]} {
        .console mark set insert end
    }
}

# gvConsoleInvoke --
#	Takes the input since the prompt; a complete command is run in the application with
#	history and its result shown, an incomplete one waits for more lines.
proc gvConsoleInvoke {} {
    variable ::gv::console::history
    variable ::gv::console::historyPos
    set cmd [.console get promptEnd end-1c]
    .console insert end \n
    if {![info complete $cmd]} {
        .console mark set insert end
        .console see end
        return
    }
    if {[string trim $cmd] ne ""} {
        lappend history $cmd
        set historyPos [llength $history]
        set code [catch {consoleinterp record $cmd} result]
        if {$result ne ""} {
            .console insert end $result\n [expr {$code ? "stderr" : "result"}]
        }
    }
    gvConsolePrompt
}

# gvConsoleHistory dir --
#	Replaces the input with the previous (-1) or next (1) command of the history.
proc gvConsoleHistory {dir} {
    variable ::gv::console::history
    variable ::gv::console::historyPos
    set pos [expr {$historyPos + $dir}]
    if {$pos < 0 || $pos > [llength $history]} {
        return
    }
    set historyPos $pos
    .console delete promptEnd end-1c
    .console insert end [lindex $history $pos]
    .console mark set insert end
    .console see end
}

# gvConsoleOutput channel text --
#	Output of the application on stdout or stderr, shown before the input line.
proc gvConsoleOutput {channel text} {
    if {![winfo exists .console]} {
        return
    }
    .console insert promptEnd-[string length $::gv::console::prompt]c $text $channel
    .console see end
}

# gvConsoleExit --
#	The application is going: so does the console.
proc gvConsoleExit {} {
    destroy .
}

gvConsoleInit
