#!/usr/bin/env bash
# Opens every word-processor document (.docx) and workbook (.xlsx) that the
# tests left for people under build/test-output/ with LibreOffice, an
# independent reader, by converting each to PDF. Fails when one does not
# convert. The runs on a German and a Russian desktop (folders "<program>@de_DE")
# write the same documents again; their own tests open what they check, so they
# are passed over here. Exits 77 (a skip for CTest) when LibreOffice is not
# installed.
#
#   scripts/check-documents.sh [build folder]
set -uo pipefail
build="${1:-$(dirname "$0")/../build}"
build="$(cd "$build" && pwd)"
command -v soffice > /dev/null 2>&1 || { echo "soffice is not installed: nothing checked"; exit 77; }
output="$build/test-output"
[[ -d "$output" ]] || { echo "no test output yet: nothing checked"; exit 0; }
# A profile of its own, so a desktop session's LibreOffice is never touched.
profile="$build/soffice-profile"
pdf="$build/soffice-pdf"
mkdir -p "$profile" "$pdf"
failed=0
checked=0
while IFS= read -r -d '' file; do
  name="$(basename "${file%.*}")"
  folder="$pdf/$(basename "$(dirname "$file")")"
  mkdir -p "$folder"
  rm -f "$folder/$name.pdf"
  if soffice "-env:UserInstallation=file://$profile" --headless --convert-to pdf --outdir "$folder" "$file" \
       > /dev/null 2>&1 && [[ -s "$folder/$name.pdf" ]]; then
    checked=$((checked + 1))
  else
    echo "does not convert: $file"
    failed=1
  fi
done < <(find "$output" -path "$output/*@*" -prune -o -type f \( -name '*.docx' -o -name '*.xlsx' \) -print0)
echo "$checked document(s) converted"
exit $failed
