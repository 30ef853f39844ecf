# Where a build goes; sourced by the scripts that build or run it.
# MARVOLANE_SANITIZE=1 picks the sanitizer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), kept in a folder of its own beside the plain one.
marvolane_build_dir() {
  local top=$1
  if [ "${MARVOLANE_SANITIZE:-0}" = 1 ]; then
    echo "${MARVOLANE_BUILD_DIR:-$top/build-sanitize}"
  else
    echo "${MARVOLANE_BUILD_DIR:-$top/build}"
  fi
}
