# Runs one test file with tcltest in this interpreter; scripts/test starts one Wine process per
# file. Usage: tclsh run.tcl FILE ?tcltest options?
package require tcltest 2.5
set gvTestFile [lindex $argv 0]
set argv [lrange $argv 1 end]
# Files a test makes go to a folder of this test file's own, since files run in parallel.
set gvTmp [file join [lindex $env(TCLLIBPATH) 0] tests tmp-[file rootname [file tail $gvTestFile]]]
file mkdir $gvTmp
tcltest::configure -testdir [file dirname [file normalize $gvTestFile]] -tmpdir $gvTmp -verbose e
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
