# The sanitizers' settings for the tests and the benchmark; sourced by scripts/test.
# Every report is also written to a file of its own, so that a report from a program a
# test starts (whose exit code the test may not read) still fails the run.

# sanitizer_env TOP REPORT_DIR
sanitizer_env() {
  local top=$1 reports=$2
  mkdir -p "$reports"
  export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:log_path=$reports/report"
  export LSAN_OPTIONS="suppressions=$top/tests/sanitizers/leaks.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/report"
}

# sanitizer_reports REPORT_DIR: prints every report; false when there was one.
sanitizer_reports() {
  local reports=$1 found=0 report
  for report in "$reports"/*; do
    [ -s "$report" ] || continue
    found=1
    echo "sanitizer report $(basename "$report"):" >&2
    cat "$report" >&2
  done
  [ "$found" = 0 ] || { echo "test: the sanitizers reported faults" >&2; return 1; }
}
