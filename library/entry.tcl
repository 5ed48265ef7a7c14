# entry.tcl --
#
#	Class bindings of entries, as a Windows user expects them. Mouse button 1 places the
#	cursor and drags a selection (by words after a double click, the whole line after a
#	triple click; Shift extends it). Typing inserts, replacing the selection; BackSpace and
#	Delete remove the selection or one character; the arrows, Home and End move the cursor
#	(by words with Control, extending the selection with Shift); Control-a selects all;
#	Control-x/c/v and the <<Cut>>, <<Copy>>, <<Paste>> and <<Clear>> events use the
#	clipboard. Mouse button 2 drags the view.

namespace eval ::gv::entry {
    # State of a mouse drag: how the selection grows ("char", "word" or "line"), and the
    # position of the last press, to tell a click from a drag.
    variable selectMode char
    variable pressX 0
}

# The clipboard events every text widget shares, on the Windows keys.
event add <<Cut>> <Control-Key-x> <Shift-Key-Delete>
event add <<Copy>> <Control-Key-c> <Control-Key-Insert>
event add <<Paste>> <Control-Key-v> <Shift-Key-Insert>

bind Entry <<Cut>> {::gv::entry::Cut %W}
bind Entry <<Copy>> {::gv::entry::Copy %W}
bind Entry <<Paste>> {::gv::entry::Paste %W}
bind Entry <<Clear>> {catch {%W delete sel.first sel.last}}

bind Entry <ButtonPress-1> {::gv::entry::Press %W %x char}
bind Entry <Double-ButtonPress-1> {::gv::entry::Press %W %x word}
bind Entry <Triple-ButtonPress-1> {::gv::entry::Press %W %x line}
bind Entry <Shift-ButtonPress-1> {::gv::entry::ShiftPress %W %x}
bind Entry <B1-Motion> {::gv::entry::Drag %W %x}
bind Entry <ButtonRelease-1> {# nothing}
bind Entry <ButtonPress-2> {%W scan mark %x}
bind Entry <B2-Motion> {%W scan dragto %x}

bind Entry <Key-Left> {::gv::entry::Step %W -1}
bind Entry <Key-Right> {::gv::entry::Step %W 1}
bind Entry <Shift-Key-Left> {::gv::entry::Move %W [expr {[%W index insert] - 1}] 1}
bind Entry <Shift-Key-Right> {::gv::entry::Move %W [expr {[%W index insert] + 1}] 1}
bind Entry <Control-Key-Left> {::gv::entry::Move %W [::gv::entry::PrevWord %W] 0}
bind Entry <Control-Key-Right> {::gv::entry::Move %W [::gv::entry::NextWord %W] 0}
bind Entry <Control-Shift-Key-Left> {::gv::entry::Move %W [::gv::entry::PrevWord %W] 1}
bind Entry <Control-Shift-Key-Right> {::gv::entry::Move %W [::gv::entry::NextWord %W] 1}
bind Entry <Key-Home> {::gv::entry::Move %W 0 0}
bind Entry <Key-End> {::gv::entry::Move %W end 0}
bind Entry <Shift-Key-Home> {::gv::entry::Move %W 0 1}
bind Entry <Shift-Key-End> {::gv::entry::Move %W end 1}
bind Entry <Control-Key-a> {::gv::entry::SelectAll %W}
bind Entry <Control-Key-slash> {::gv::entry::SelectAll %W}
bind Entry <Control-Key-backslash> {%W selection clear}

bind Entry <Key-BackSpace> {::gv::entry::BackSpace %W}
bind Entry <Key-Delete> {::gv::entry::Delete %W}
bind Entry <KeyPress> {::gv::entry::Insert %W %A}

# Keys that must not type anything: modified keys, and keys whose meaning belongs to the
# dialog or toplevel around the entry. (A character typed with AltGr arrives without the
# Control and Alt state, so it still types.)
bind Entry <Alt-KeyPress> {# nothing}
bind Entry <Control-KeyPress> {# nothing}
bind Entry <Key-Escape> {# nothing}
bind Entry <Key-Return> {# nothing}
bind Entry <Key-KP_Enter> {# nothing}
bind Entry <Key-Tab> {# nothing}

# ::gv::entry::Press w x mode --
#	Mouse button 1 at x: takes the focus, puts the cursor there and starts a selection that
#	grows by characters, words or the whole line.
proc ::gv::entry::Press {w x mode} {
    variable selectMode
    variable pressX
    set selectMode $mode
    set pressX $x
    if {[$w cget -state] eq "normal" && [$w cget -takefocus] ne "0"} {
        catch {focus $w}
    }
    set i [$w index @$x]
    switch -- $mode {
        char {
            $w icursor $i
            $w selection clear
            $w selection from $i
        }
        word {
            set first [WordStart $w $i]
            set last [WordEnd $w $i]
            $w selection range $first $last
            $w selection from $first
            $w icursor $last
        }
        line {
            $w selection range 0 end
            $w selection from 0
            $w icursor end
        }
    }
}

# ::gv::entry::ShiftPress w x --
#	Shift and mouse button 1: extends the selection from the anchor to x.
proc ::gv::entry::ShiftPress {w x} {
    variable selectMode
    set selectMode char
    set i [$w index @$x]
    if {![$w selection present]} {
        $w selection from insert
    }
    $w selection to $i
    $w icursor $i
}

# ::gv::entry::Drag w x --
#	The pointer moved with button 1 down: the selection runs from the anchor to x.
proc ::gv::entry::Drag {w x} {
    variable selectMode
    variable pressX
    if {$selectMode eq "char" && abs($x - $pressX) < 2 && ![$w selection present]} {
        return
    }
    set i [$w index @$x]
    set anchor [$w index anchor]
    switch -- $selectMode {
        word {
            if {$i < $anchor} {
                set i [WordStart $w $i]
            } else {
                set i [WordEnd $w $i]
            }
        }
        line {
            return
        }
    }
    $w selection to $i
    $w icursor $i
    See $w
}

# ::gv::entry::Move w index extend --
#	Moves the cursor to index; with extend the selection runs from the anchor (set at the
#	cursor when nothing was selected) to the new place, else the selection goes.
proc ::gv::entry::Move {w index extend} {
    if {$extend} {
        if {![$w selection present]} {
            $w selection from insert
        }
        $w icursor $index
        $w selection to insert
    } else {
        $w icursor $index
        $w selection clear
    }
    See $w
}

# ::gv::entry::Step w delta --
#	Left or Right without Shift: a selection collapses to its start (end); otherwise the
#	cursor moves one character.
proc ::gv::entry::Step {w delta} {
    if {[$w selection present]} {
        Move $w [$w index [expr {$delta < 0 ? "sel.first" : "sel.last"}]] 0
    } else {
        Move $w [expr {[$w index insert] + $delta}] 0
    }
}

# ::gv::entry::SelectAll w --
#	Selects the whole text and puts the cursor at its end.
proc ::gv::entry::SelectAll {w} {
    $w selection range 0 end
    $w selection from 0
    $w icursor end
    See $w
}

# ::gv::entry::Insert w text --
#	Types text at the cursor, replacing a selection that contains the cursor. Control
#	characters and empty text type nothing.
proc ::gv::entry::Insert {w text} {
    if {$text eq "" || [string is control $text] || [$w cget -state] ne "normal"} {
        return
    }
    if {[$w selection present]} {
        set insert [$w index insert]
        if {$insert >= [$w index sel.first] && $insert <= [$w index sel.last]} {
            $w delete sel.first sel.last
        }
    }
    $w insert insert $text
    See $w
}

# ::gv::entry::BackSpace w / Delete w --
#	Removes the selection, or the character before (after) the cursor.
proc ::gv::entry::BackSpace {w} {
    if {[$w selection present]} {
        $w delete sel.first sel.last
    } else {
        set i [expr {[$w index insert] - 1}]
        if {$i >= 0} {
            $w delete $i
        }
    }
    See $w
}
proc ::gv::entry::Delete {w} {
    if {[$w selection present]} {
        $w delete sel.first sel.last
    } else {
        $w delete insert
    }
    See $w
}

# ::gv::entry::Cut w / Copy w / Paste w --
#	The clipboard: Copy puts the selected text on it (nothing for a -show entry, so that a
#	password never leaves it), Cut also deletes it, Paste types the clipboard's text.
proc ::gv::entry::Copy {w} {
    if {![$w selection present] || [$w cget -show] ne ""} {
        return 0
    }
    set first [$w index sel.first]
    set last [$w index sel.last]
    clipboard clear -displayof $w
    clipboard append -displayof $w [string range [$w get] $first [expr {$last - 1}]]
    return 1
}
proc ::gv::entry::Cut {w} {
    if {[Copy $w]} {
        $w delete sel.first sel.last
        See $w
    }
}
proc ::gv::entry::Paste {w} {
    if {[catch {::selection get -displayof $w -selection CLIPBOARD} text]} {
        return
    }
    if {[$w selection present]} {
        catch {$w delete sel.first sel.last}
    }
    $w insert insert $text
    See $w
}

# ::gv::entry::WordStart w i / WordEnd w i --
#	The first index of the word (or run of spaces) that holds character i, and the index
#	after it.
proc ::gv::entry::WordStart {w i} {
    set text [$w get]
    set n [string length $text]
    if {$i >= $n} {
        set i [expr {$n - 1}]
    }
    if {$i <= 0} {
        return 0
    }
    set space [string is space [string index $text $i]]
    while {$i > 0 && [string is space [string index $text [expr {$i - 1}]]] == $space} {
        incr i -1
    }
    return $i
}
proc ::gv::entry::WordEnd {w i} {
    set text [$w get]
    set n [string length $text]
    if {$i >= $n} {
        return $n
    }
    set space [string is space [string index $text $i]]
    while {$i < $n && [string is space [string index $text $i]] == $space} {
        incr i
    }
    return $i
}

# ::gv::entry::PrevWord w / NextWord w --
#	The start of the word before the cursor, and the start of the next word after it.
proc ::gv::entry::PrevWord {w} {
    set i [tcl_startOfPreviousWord [$w get] [$w index insert]]
    return [expr {$i < 0 ? 0 : $i}]
}
proc ::gv::entry::NextWord {w} {
    set i [tcl_startOfNextWord [$w get] [$w index insert]]
    return [expr {$i < 0 ? "end" : $i}]
}

# ::gv::entry::See w --
#	Scrolls the view so that the insertion cursor is visible.
proc ::gv::entry::See {w} {
    if {![winfo exists $w]} {
        return
    }
    set c [$w index insert]
    set left [$w index @0]
    if {$c < $left} {
        $w xview $c
        return
    }
    set limit [expr {[winfo width $w] - [$w cget -borderwidth] - [$w cget -highlightthickness]}]
    if {$c >= [$w index end]} {
        if {[CursorX $w $c] >= $limit} {
            $w xview end
        }
        return
    }
    while {$left < $c && [CursorX $w [expr {$c + 1}]] > $limit} {
        $w xview [incr left]
    }
}

# ::gv::entry::CursorX w i --
#	The window x of the left edge of character i (of the text's end for i = end).
proc ::gv::entry::CursorX {w i} {
    if {$i >= [$w index end]} {
        lassign [$w bbox end] x y width
        return [expr {$x + $width}]
    }
    return [lindex [$w bbox $i] 0]
}
