# Runs one test file with tcltest in this interpreter; scripts/test starts one Wine process per
# file. Usage: tclsh run.tcl FILE ?tcltest options?
package require tcltest 2.5
set gvTestFile [lindex $argv 0]
set argv [lrange $argv 1 end]
tcltest::configure -testdir [file dirname [file normalize $gvTestFile]] -verbose e
if {[llength $argv]} {
    tcltest::configure {*}$argv
}
set tcltest::gvSummary {}
rename tcltest::cleanupTests tcltest::gvCleanupTests
proc tcltest::cleanupTests {args} {
    variable numTests
    puts "gvtest-summary: Total $numTests(Total) Passed $numTests(Passed)\
        Skipped $numTests(Skipped) Failed $numTests(Failed)"
    uplevel 1 [list tcltest::gvCleanupTests {*}$args]
}
if {[catch {uplevel #0 [list source $gvTestFile]} msg opts]} {
    puts "gvtest-error: [dict get $opts -errorinfo]"
    exit 2
}
exit 0
