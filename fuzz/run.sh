#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, AddressSanitizer and UBSan
# and runs each for FUZZ_SECONDS seconds (60 by default) from its seeds
# and, for the RTF and metafile readers, the test corpus's files.
# Fails at the first crash, leak, sanitizer report or single input that
# takes over a second; libFuzzer leaves that input in
# $FUZZ_DIR/findings/<target>/, to be kept in fuzz/regressions/<target>/
# once mended, where every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_DIR:-build-fuzz}
# FUZZ_TARGETS picks some of them, by name: FUZZ_TARGETS="rtf wmf".
read -r -a targets <<< "${FUZZ_TARGETS:-avi contentsearch criteria picture rtf settings textdecoding wildcard wmf}"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARN_SANITIZE=ON -DTARN_FUZZ=ON
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    for kept in "fuzz/seeds/$target" "fuzz/regressions/$target"; do
        if [ -d "$kept" ]; then cp -n "$kept"/* "$corpus"/; fi
    done
    case $target in
        avi) cp -n resources/search.avi "$corpus"/ ;;
        rtf) python3 fuzz/make_rtf_corpus.py "$corpus" && cp -n tests/data/rtf/*.rtf "$corpus"/ ;;
        wmf | picture) python3 fuzz/make_wmf_corpus.py "$corpus" && cp -n tests/data/wmf/*.wmf "$corpus"/ ;;
    esac
    options=(-max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -artifact_prefix="$findings/")
    if [ -f "fuzz/$target.dict" ]; then options+=(-dict="fuzz/$target.dict"); fi
    # The corpus's largest documents are long tables, which the sanitizers
    # read at 2 µs a byte: inputs stay at a size read within the time limit,
    # large enough for anything worse than linear to show.
    if [ "$target" = rtf ]; then options+=(-max_len=262144); fi
    # AddressSanitizer keeps the stack of every allocation for its reports,
    # and over a long run that store, not the program, takes the memory
    # (1 GB in 3 minutes of fuzz_criteria): fuzzing keeps none, or, for the
    # targets that draw text, the few frames the suppression of
    # fontconfig's caches (fuzz/lsan.supp) is matched against. A finding
    # replayed by hand, `$build/fuzz/fuzz_<target> <finding>`, or by the
    # sanitized tests once kept in fuzz/regressions/, shows them whole.
    case $target in
        rtf | wmf | picture | settings) stack_frames=10 ;;
        *) stack_frames=0 ;;
    esac
    echo "== fuzz_$target, $seconds s"
    ASAN_OPTIONS="malloc_context_size=$stack_frames" LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" \
        UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus"
done
