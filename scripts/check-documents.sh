#!/usr/bin/env bash
# Opens every word-processor document (.docx) and workbook (.xlsx) that the
# tests left for people under build/test-output/ with LibreOffice, an
# independent reader, by converting each to PDF. Fails when one does not
# convert, naming it. The runs on a German and a Russian desktop (folders
# "<program>@de_DE") write the same documents again; their own tests open what
# they check, so they are passed over here. Exits 77 (a skip for CTest) when
# LibreOffice is not installed.
#
# LibreOffice starts twice, side by side, each run taking half of the
# documents, not once for each document: its start is most of the work, and on
# a busy machine dozens of starts took longer than a test may. A document its
# run leaves without a PDF (the run may have ended on it) is then opened alone,
# so that the failure names the document that fails and no other. The PDFs
# stay in build/soffice-pdf/, in the documents' folders under test-output/.
#
#   scripts/check-documents.sh [build folder]
set -uo pipefail
build="${1:-$(dirname "$0")/../build}"
build="$(cd "$build" && pwd)"
command -v soffice > /dev/null 2>&1 || { echo "soffice is not installed: nothing checked"; exit 77; }
output="$build/test-output"
[[ -d "$output" ]] || { echo "no test output yet: nothing checked"; exit 0; }
# Profiles of their own (one for each run: two runs cannot share one), so a
# desktop session's LibreOffice is never touched.
profile="$build/soffice-profile"
pdf="$build/soffice-pdf"
readers=2
# The documents under names of their own (their number first: two folders may
# hold documents of the same name), in one folder for each run.
inbox="$pdf/.documents"
converted="$pdf/.converted"
# The longest a run over its documents may take, and one document alone.
limit_all=240
limit_one=60
rm -rf "$inbox" "$converted"
mkdir -p "$inbox" "$converted"

documents=()
while IFS= read -r -d '' file; do
  documents+=("$file")
done < <(find "$output" -path "$output/*@*" -prune -o -type f \( -name '*.docx' -o -name '*.xlsx' \) -print0 | sort -z)

staged=()
for ((reader = 1; reader <= readers; reader++)); do mkdir -p "$inbox/$reader"; done
for i in "${!documents[@]}"; do
  file="${documents[$i]}"
  reader=$((i % readers + 1))
  printf -v number '%04d' "$i"
  link="$inbox/$reader/$number-${file##*/}"
  ln "$file" "$link" 2> /dev/null || cp "$file" "$link" || { echo "cannot be read: $file"; exit 1; }
  staged+=("$link")
done

# convert READER LIMIT FILE...: soffice converts the files into one folder;
# the time limit ends the whole run (soffice.bin too) with its process group.
convert() {
  local reader="$1" limit="$2"
  shift 2
  timeout --kill-after=10 "$limit" soffice "-env:UserInstallation=file://$profile-$reader" --headless \
    --convert-to pdf --outdir "$converted" "$@" > "$converted/.printed-$reader" 2>&1
}

runs=()
for ((reader = 1; reader <= readers; reader++)); do
  [[ -n "$(ls -A "$inbox/$reader")" ]] || continue
  convert "$reader" "$limit_all" "$inbox/$reader"/* &
  runs+=("$!:$reader")
done
for run in "${runs[@]}"; do
  wait "${run%%:*}"
  status=$?
  if ((status == 124 || status == 137)); then
    echo "LibreOffice did not convert its documents within $limit_all s (run ${run#*:}); what it left out is opened alone"
  fi
done

failed=0
checked=0
for i in "${!documents[@]}"; do
  file="${documents[$i]}"
  link="${staged[$i]}"
  name="${link##*/}"
  name="${name%.*}"
  if [[ ! -s "$converted/$name.pdf" ]]; then
    convert 1 "$limit_one" "$link"
    status=$?
    if [[ ! -s "$converted/$name.pdf" ]]; then
      if ((status == 124 || status == 137)); then
        echo "does not convert within $limit_one s: $file"
      else
        echo "does not convert: $file"
        sed 's/^/  soffice: /' "$converted/.printed-1"
      fi
      failed=1
      continue
    fi
  fi
  relative="${file#"$output"/}"
  folder="$pdf"
  [[ "$relative" == */* ]] && folder="$pdf/${relative%/*}"
  [[ -d "$folder" ]] || mkdir -p "$folder"
  mv -f "$converted/$name.pdf" "$folder/${file##*/}.pdf"
  checked=$((checked + 1))
done
rm -rf "$inbox" "$converted"
echo "$checked document(s) converted by LibreOffice in $SECONDS s"
exit $failed
