#!/usr/bin/env bash
# The model and the trace tool on other CPUs, against the x86-64 build:
# - x86-64-soft: built here with the software 64-bit-significand type in
#   place of x87 (QUELMAR_SOFT_EXTENDED), all the unit tests run;
# - aarch64, riscv64, ppc64el, armhf: cross-built (none has x87, so each
#   evaluates in the software type; armhf on its path without a 128-bit
#   integer), and i386, whose long double is x87's as on x86-64 but whose
#   doubles are evaluated in x87 too; their unit tests run under qemu-user.
# Each runs every script in tests/cross/ through its trace tool, and the
# output must equal the x86-64 build's byte for byte.
# Usage: scripts/cross-cpus.sh [X86_BUILD_DIR]  (default: build, which must
# hold tools/trace/quelmar-trace); QUELMAR_CPUS names the CPUs to try.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${QUELMAR_JOBS:-$(nproc)}
native_trace=${1:-build}/tools/trace/quelmar-trace
[ -x "$native_trace" ] || {
  echo "cross-cpus.sh: $native_trace is not built" >&2
  exit 2
}
read -r -a cpus <<< "${QUELMAR_CPUS:-x86-64-soft aarch64 riscv64 ppc64el armhf i386}"

declare -A triple=([aarch64]=aarch64-linux-gnu [riscv64]=riscv64-linux-gnu [armhf]=arm-linux-gnueabihf
  [ppc64el]=powerpc64le-linux-gnu [i386]=i686-linux-gnu)
declare -A processor=([aarch64]=aarch64 [riscv64]=riscv64 [armhf]=arm [ppc64el]=ppc64le [i386]=i686)
declare -A qemu=([aarch64]=qemu-aarch64 [riscv64]=qemu-riscv64 [armhf]=qemu-arm [ppc64el]=qemu-ppc64le
  [i386]=qemu-i386)

expected=$(mktemp -d)
results=$(mktemp -d)
trap 'rm -rf "$expected" "$results"' EXIT
for script in tests/cross/*.trace; do
  "$native_trace" "$script" > "$expected/$(basename "$script" .trace).out"
done

failed=0
for cpu in "${cpus[@]}"; do
  out=build-cross/$cpu
  run=()
  if [ "$cpu" = x86-64-soft ]; then
    cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELMAR_GUI=OFF -DQUELMAR_BENCH=OFF \
      -DQUELMAR_SOFT_EXTENDED=ON > /dev/null
    cmake --build "$out" -j "$jobs"
    echo "== $cpu: unit tests"
    ctest --test-dir "$out" -j "$jobs" -L unit --output-on-failure --timeout 900 || failed=1
  else
    t=${triple[$cpu]}
    sysroot=/usr/$t
    # -L alone lets the host's multiarch libraries in, and pthread_create then
    # spins: the target's own library folder must come first.
    emulator="${qemu[$cpu]};-L;$sysroot;-E;LD_LIBRARY_PATH=$sysroot/lib"
    IFS=';' read -r -a run <<< "$emulator"
    common=(-G Ninja -DCMAKE_SYSTEM_NAME=Linux "-DCMAKE_SYSTEM_PROCESSOR=${processor[$cpu]}"
      "-DCMAKE_CXX_COMPILER=$t-g++" "-DCMAKE_C_COMPILER=$t-gcc" -DCMAKE_BUILD_TYPE=RelWithDebInfo)
    # GoogleTest from Debian's sources, built for the target.
    gtest=$PWD/$out/gtest
    if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
      cmake -S /usr/src/googletest -B "$out/gtest-build" "${common[@]}" -DBUILD_GMOCK=OFF \
        "-DCMAKE_INSTALL_PREFIX=$gtest" > /dev/null
      cmake --build "$out/gtest-build" -j "$jobs" > /dev/null
      cmake --install "$out/gtest-build" > /dev/null
    fi
    cmake --no-warn-unused-cli -S . -B "$out/quelmar" "${common[@]}" -DQUELMAR_GUI=OFF -DQUELMAR_BENCH=OFF -DQUELMAR_TESTS=ON \
      "-DCMAKE_FIND_ROOT_PATH=$sysroot;$gtest" "-DCMAKE_PREFIX_PATH=$gtest" \
      -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
      -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
      "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator" > /dev/null
    cmake --build "$out/quelmar" -j "$jobs" --target model_tests trace_tests quelmar-trace
    out=$out/quelmar
    # The solver's thread-count suites solve dozens of grids each and tell
    # nothing about the CPU that the scripts' grids below do not: they run
    # on x86-64 and x86-64-soft only.
    echo "== $cpu: unit tests under ${qemu[$cpu]}"
    "${run[@]}" "$out/tests/model/model_tests" --gtest_brief=1 \
      --gtest_filter='-Voltages/FieldSolverTest.*:FieldSolver.*:ThreadChoice.*' || failed=1
    "${run[@]}" "$out/tests/tools/trace_tests" --gtest_brief=1 || failed=1
  fi

  for script in tests/cross/*.trace; do
    name=$(basename "$script" .trace)
    ("${run[@]}" "$out/tools/trace/quelmar-trace" "$script" > "$results/$cpu-$name.out" ||
      echo "exit status $?" >> "$results/$cpu-$name.out") &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  done
  wait
  for script in tests/cross/*.trace; do
    name=$(basename "$script" .trace)
    if cmp -s "$results/$cpu-$name.out" "$expected/$name.out"; then
      echo "$cpu $name: identical"
    else
      echo "$cpu $name: DIFFERS from x86-64"
      failed=1
    fi
  done
done
exit $failed
