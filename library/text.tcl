# text.tcl --
#
#	Class bindings of text widgets, as a Windows user expects them. Mouse button 1 places
#	the cursor and drags a selection (by words after a double click, by lines after a triple
#	click; Shift extends it). Typing inserts, replacing the selection; Return inserts a
#	newline, Tab a tab; BackSpace and Delete remove the selection or one character; the
#	arrows move the cursor (by words and paragraphs with Control, extending the selection
#	with Shift), Home and End go to the line's ends (Control: the text's), Prior and Next
#	page; Control-a selects all; Control-x/c/v and <<Cut>>, <<Copy>>, <<Paste>>, <<Clear>>
#	use the clipboard; Control-z and Control-y undo and redo. Mouse button 2 drags the view,
#	the mouse wheel scrolls it. The cursor is kept visible.

namespace eval ::gv::text {
    # State of a mouse drag: how the selection grows ("char", "word" or "line"), where it
    # started, and the position of the press, to tell a click from a drag.
    variable selectMode char
    variable pressX 0
    variable pressY 0
}

event add <<Undo>> <Control-Key-z>
event add <<Redo>> <Control-Key-y>

bind Text <<Cut>> {::gv::text::Cut %W}
bind Text <<Copy>> {::gv::text::Copy %W}
bind Text <<Paste>> {::gv::text::Paste %W}
bind Text <<Clear>> {catch {%W delete sel.first sel.last}}
bind Text <<Undo>> {catch {%W edit undo}; %W see insert}
bind Text <<Redo>> {catch {%W edit redo}; %W see insert}

bind Text <ButtonPress-1> {::gv::text::Press %W %x %y char}
bind Text <Double-ButtonPress-1> {::gv::text::Press %W %x %y word}
bind Text <Triple-ButtonPress-1> {::gv::text::Press %W %x %y line}
bind Text <Shift-ButtonPress-1> {::gv::text::ShiftPress %W %x %y}
bind Text <B1-Motion> {::gv::text::Drag %W %x %y}
bind Text <ButtonRelease-1> {# nothing}
bind Text <ButtonPress-2> {%W scan mark %x %y}
bind Text <B2-Motion> {%W scan dragto %x %y}
bind Text <MouseWheel> {%W yview scroll [expr {-(%D / 120) * 4}] units}

bind Text <Key-Left> {::gv::text::Step %W -1}
bind Text <Key-Right> {::gv::text::Step %W 1}
bind Text <Key-Up> {::gv::text::Move %W [::gv::text::UpDown %W -1] 0}
bind Text <Key-Down> {::gv::text::Move %W [::gv::text::UpDown %W 1] 0}
bind Text <Shift-Key-Left> {::gv::text::Move %W [::gv::text::Over %W insert -1] 1}
bind Text <Shift-Key-Right> {::gv::text::Move %W [::gv::text::Over %W insert 1] 1}
bind Text <Shift-Key-Up> {::gv::text::Move %W [::gv::text::UpDown %W -1] 1}
bind Text <Shift-Key-Down> {::gv::text::Move %W [::gv::text::UpDown %W 1] 1}
bind Text <Control-Key-Left> {::gv::text::Move %W [::gv::text::PrevWord %W] 0}
bind Text <Control-Key-Right> {::gv::text::Move %W [::gv::text::NextWord %W] 0}
bind Text <Control-Shift-Key-Left> {::gv::text::Move %W [::gv::text::PrevWord %W] 1}
bind Text <Control-Shift-Key-Right> {::gv::text::Move %W [::gv::text::NextWord %W] 1}
bind Text <Control-Key-Up> {::gv::text::Move %W [::gv::text::Paragraph %W -1] 0}
bind Text <Control-Key-Down> {::gv::text::Move %W [::gv::text::Paragraph %W 1] 0}
bind Text <Key-Home> {::gv::text::Move %W {insert linestart} 0}
bind Text <Key-End> {::gv::text::Move %W {insert lineend} 0}
bind Text <Shift-Key-Home> {::gv::text::Move %W {insert linestart} 1}
bind Text <Shift-Key-End> {::gv::text::Move %W {insert lineend} 1}
bind Text <Control-Key-Home> {::gv::text::Move %W 1.0 0}
bind Text <Control-Key-End> {::gv::text::Move %W {end - 1 chars} 0}
bind Text <Control-Shift-Key-Home> {::gv::text::Move %W 1.0 1}
bind Text <Control-Shift-Key-End> {::gv::text::Move %W {end - 1 chars} 1}
bind Text <Key-Prior> {::gv::text::Page %W -1 0}
bind Text <Key-Next> {::gv::text::Page %W 1 0}
bind Text <Shift-Key-Prior> {::gv::text::Page %W -1 1}
bind Text <Shift-Key-Next> {::gv::text::Page %W 1 1}
bind Text <Control-Key-a> {::gv::text::SelectAll %W}
bind Text <Control-Key-slash> {::gv::text::SelectAll %W}
bind Text <Control-Key-backslash> {%W tag remove sel 1.0 end}

bind Text <Key-BackSpace> {::gv::text::BackSpace %W}
bind Text <Key-Delete> {::gv::text::Delete %W}
bind Text <Key-Return> {::gv::text::Insert %W \n}
bind Text <Key-KP_Enter> {::gv::text::Insert %W \n}
bind Text <Key-Tab> {::gv::text::Insert %W \t; break}
bind Text <Control-Key-Tab> {# the focus moves on}
bind Text <KeyPress> {::gv::text::Insert %W %A}

# Keys that must not type anything: modified keys, and keys whose meaning belongs to the
# dialog or toplevel around the text.
bind Text <Alt-KeyPress> {# nothing}
bind Text <Key-Escape> {# nothing}

# ::gv::text::Press w x y mode --
#	Mouse button 1 at x,y: takes the focus, puts the cursor there and starts a selection
#	that grows by characters, words or lines.
proc ::gv::text::Press {w x y mode} {
    variable selectMode
    variable pressX
    variable pressY
    set selectMode $mode
    set pressX $x
    set pressY $y
    if {[$w cget -state] eq "normal" && [$w cget -takefocus] ne "0"} {
        catch {focus $w}
    }
    set i [$w index @$x,$y]
    $w tag remove sel 1.0 end
    switch -- $mode {
        char {
            $w mark set insert $i
            $w mark set gv::anchor $i
        }
        word {
            set first [$w index "$i wordstart"]
            set last [$w index "$i wordend"]
            $w tag add sel $first $last
            $w mark set gv::anchor $first
            $w mark set insert $last
        }
        line {
            set first [$w index "$i linestart"]
            set last [$w index "$i lineend + 1 chars"]
            $w tag add sel $first $last
            $w mark set gv::anchor $first
            $w mark set insert $last
        }
    }
    $w edit separator
}

# ::gv::text::ShiftPress w x y --
#	Shift and mouse button 1: extends the selection from the anchor to x,y.
proc ::gv::text::ShiftPress {w x y} {
    variable selectMode
    set selectMode char
    if {[$w tag ranges sel] eq "" || [lsearch [$w mark names] gv::anchor] < 0} {
        $w mark set gv::anchor insert
    }
    SelectTo $w [$w index @$x,$y]
}

# ::gv::text::SelectTo w index --
#	The selection runs from the anchor to index, and the cursor goes there.
proc ::gv::text::SelectTo {w index} {
    set anchor [$w index gv::anchor]
    if {[$w compare $index < $anchor]} {
        set first $index
        set last $anchor
    } else {
        set first $anchor
        set last $index
    }
    # only what changes is touched, so a drag redraws only the lines it moves over
    $w tag remove sel 1.0 $first
    $w tag add sel $first $last
    $w tag remove sel $last end
    $w mark set insert $index
    $w see insert
}

# ::gv::text::Drag w x y --
#	The pointer moved with button 1 down: the selection runs from the anchor to x,y.
proc ::gv::text::Drag {w x y} {
    variable selectMode
    variable pressX
    variable pressY
    if {$selectMode eq "char" && abs($x - $pressX) < 2 && abs($y - $pressY) < 2} {
        return
    }
    if {[lsearch [$w mark names] gv::anchor] < 0} {
        $w mark set gv::anchor insert
    }
    set i [$w index @$x,$y]
    set anchor [$w index gv::anchor]
    switch -- $selectMode {
        word {
            if {[$w compare $i < $anchor]} {
                set i [$w index "$i wordstart"]
            } else {
                set i [$w index "$i wordend"]
            }
        }
        line {
            if {[$w compare $i < $anchor]} {
                set i [$w index "$i linestart"]
            } else {
                set i [$w index "$i lineend + 1 chars"]
            }
        }
    }
    SelectTo $w $i
}

# ::gv::text::Move w index extend --
#	Moves the cursor to index; with extend the selection runs from the anchor (set at the
#	cursor when nothing was selected) to the new place, else the selection goes.
proc ::gv::text::Move {w index extend} {
    set index [$w index $index]
    if {$extend} {
        if {[$w tag ranges sel] eq "" || [lsearch [$w mark names] gv::anchor] < 0} {
            $w mark set gv::anchor insert
        }
        SelectTo $w $index
    } else {
        $w tag remove sel 1.0 end
        $w mark set insert $index
        $w see insert
    }
    $w edit separator
}

# ::gv::text::Over w index delta --
#	The index one character after (delta 1) or before (delta -1) index, where a character
#	outside the BMP, stored as a surrogate pair, counts as one.
proc ::gv::text::Over {w index delta} {
    if {$delta > 0} {
        set pair [$w get $index "$index + 2 chars"]
        set n [expr {[regexp {^[\ud800-\udbff][\udc00-\udfff]$} $pair] ? 2 : 1}]
        return [$w index "$index + $n chars"]
    }
    set pair [$w get "$index - 2 chars" $index]
    set n [expr {[regexp {^[\ud800-\udbff][\udc00-\udfff]$} $pair] ? 2 : 1}]
    return [$w index "$index - $n chars"]
}

# ::gv::text::Step w delta --
#	Left or Right without Shift: a selection collapses to its start (end); otherwise the
#	cursor moves one character.
proc ::gv::text::Step {w delta} {
    if {[$w tag ranges sel] ne ""} {
        Move $w [expr {$delta < 0 ? "sel.first" : "sel.last"}] 0
    } elseif {$delta < 0} {
        Move $w [Over $w insert -1] 0
    } else {
        Move $w [Over $w insert 1] 0
    }
}

# ::gv::text::UpDown w n --
#	The index n display lines above (below) the cursor, at the same x where possible.
proc ::gv::text::UpDown {w n} {
    set bbox [$w bbox insert]
    if {$bbox eq ""} {
        return [$w index "insert $n lines"]
    }
    lassign $bbox x y bw bh
    set ny [expr {$y + $n * $bh + $bh / 2}]
    if {$ny < 0 || [$w compare "@$x,$ny" == insert]} {
        return [$w index "insert $n lines"]
    }
    set dl [$w dlineinfo insert]
    if {$n < 0 && $y <= [lindex $dl 1] && [$w compare "insert linestart" == 1.0] &&
        [$w compare "@$x,$ny" >= insert]} {
        return [$w index insert]
    }
    return [$w index "@$x,$ny"]
}

# ::gv::text::Page w n extend --
#	Prior and Next: scrolls by n pages and moves the cursor along by as many lines.
proc ::gv::text::Page {w n extend} {
    set before [$w index @0,0]
    $w yview scroll $n pages
    update idletasks
    set after [$w index @0,0]
    set lines [expr {int($after) - int($before)}]
    if {$lines == 0} {
        set target [expr {$n < 0 ? "1.0" : "end - 1 chars"}]
    } else {
        set target [$w index "insert + $lines lines"]
    }
    Move $w $target $extend
}

# ::gv::text::PrevWord w / NextWord w / Paragraph w dir --
#	The start of the word before the cursor, the start of the next word, the start of the
#	previous or next paragraph (a line after an empty line).
proc ::gv::text::PrevWord {w} {
    set i [$w index insert]
    while {[$w compare $i > 1.0]} {
        set i [$w index "$i - 1 chars"]
        if {[string is wordchar -strict [$w get $i]]} {
            return [$w index "$i wordstart"]
        }
    }
    return 1.0
}

proc ::gv::text::NextWord {w} {
    set i [$w index insert]
    if {[string is wordchar -strict [$w get $i]]} {
        set i [$w index "$i wordend"]
    }
    while {[$w compare $i < "end - 1 chars"] && ![string is wordchar -strict [$w get $i]]} {
        set i [$w index "$i + 1 chars"]
    }
    return $i
}

proc ::gv::text::Paragraph {w dir} {
    set line [expr {int([$w index insert])}]
    set last [expr {int([$w index end]) - 1}]
    while {1} {
        incr line $dir
        if {$line < 1} {
            return 1.0
        }
        if {$line > $last} {
            return [$w index "end - 1 chars"]
        }
        if {[$w get "$line.0 - 1 lines" "$line.0 - 1 lines lineend"] eq "" &&
            [$w get $line.0 $line.end] ne ""} {
            return $line.0
        }
    }
}

# ::gv::text::SelectAll w --
#	Selects the whole text; the cursor stays where it is.
proc ::gv::text::SelectAll {w} {
    $w tag add sel 1.0 end
    $w mark set gv::anchor 1.0
}

# ::gv::text::DeleteSelection w --
#	Deletes the selected text if the widget may be edited; 1 if there was a selection.
proc ::gv::text::DeleteSelection {w} {
    if {[$w tag ranges sel] eq ""} {
        return 0
    }
    $w delete sel.first sel.last
    return 1
}

# ::gv::text::Insert w chars --
#	Types chars at the cursor, replacing a selection. Control characters other than newline
#	and tab type nothing.
proc ::gv::text::Insert {w chars} {
    if {$chars eq "" || [$w cget -state] ne "normal"} {
        return
    }
    if {$chars ne "\n" && $chars ne "\t" && [string is control $chars]} {
        return
    }
    if {[$w tag ranges sel] ne "" && [$w compare sel.first <= insert] &&
        [$w compare sel.last >= insert]} {
        # the selection replaced is one step of undo with what replaces it
        Grouped $w {
            $w delete sel.first sel.last
            $w insert insert $chars
        }
    } else {
        $w insert insert $chars
    }
    $w see insert
}

# ::gv::text::Grouped w script --
#	Evaluates script in the caller with the edits it makes recorded as one step of undo:
#	separators around it and none inside it. Results of the script are passed on.
proc ::gv::text::Grouped {w script} {
    set auto [$w cget -autoseparators]
    $w edit separator
    $w configure -autoseparators 0
    catch {uplevel 1 $script} result options
    if {[winfo exists $w]} {
        $w configure -autoseparators $auto
        $w edit separator
    }
    return -options $options $result
}

# ::gv::text::BackSpace w / Delete w --
#	Removes the selection, or the character before (after) the cursor (both halves of a
#	surrogate pair).
proc ::gv::text::BackSpace {w} {
    if {[$w cget -state] ne "normal"} {
        return
    }
    if {![DeleteSelection $w] && [$w compare insert != 1.0]} {
        $w delete [Over $w insert -1] insert
    }
    $w see insert
}

proc ::gv::text::Delete {w} {
    if {[$w cget -state] ne "normal"} {
        return
    }
    if {![DeleteSelection $w]} {
        $w delete insert [Over $w insert 1]
    }
    $w see insert
}

# ::gv::text::Cut w / Copy w / Paste w --
#	The clipboard: Cut and Copy put the selection there (Cut also deletes it); Paste replaces
#	the selection with the clipboard's text.
proc ::gv::text::Copy {w} {
    if {[$w tag ranges sel] ne ""} {
        clipboard clear -displayof $w
        clipboard append -displayof $w [$w get sel.first sel.last]
    }
}

proc ::gv::text::Cut {w} {
    if {[$w tag ranges sel] ne "" && [$w cget -state] eq "normal"} {
        Copy $w
        $w delete sel.first sel.last
        $w see insert
    }
}

proc ::gv::text::Paste {w} {
    if {[$w cget -state] ne "normal"} {
        return
    }
    if {[catch {::selection get -displayof $w -selection CLIPBOARD} data]} {
        return
    }
    Grouped $w {
        DeleteSelection $w
        $w insert insert $data
    }
    $w see insert
}
