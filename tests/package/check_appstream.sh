#!/usr/bin/env bash
# check_appstream.sh METAINFO DESKTOP_ENTRY VERSION RELEASE_DATE DOCS_DIR
# Validates the AppStream file with appstreamcli (no network: the
# screenshots' addresses are not fetched), with no error, warning or info, and
# checks that it agrees with the rest: its id is the desktop entry's file
# name, its launchable that entry, its release VERSION on RELEASE_DATE, and
# each screenshot a PNG of DOCS_DIR of the size it states. Needs appstream
# and python3.
set -euo pipefail
[ $# -eq 5 ] || { echo "usage: $0 METAINFO DESKTOP_ENTRY VERSION RELEASE_DATE DOCS_DIR" >&2; exit 2; }
metainfo="$1" entry="$2" version="$3" date="$4" docs="$5"

rc=0
out="$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1)" || rc=$?
printf '%s\n' "$out"
# Errors, warnings and infos fail; pedantic notes are only shown (the one
# there is, cid-contains-uppercase-letter, comes with the reverse-DNS id
# that ends in the program's name).
if [ "$rc" -ne 0 ] || grep -qE '^(E|W|I): ' <<<"$out"; then
  echo "check_appstream: $metainfo: appstreamcli validate found errors, warnings or infos"
  exit 1
fi

python3 - "$metainfo" "$entry" "$version" "$date" "$docs" <<'PY'
import os, struct, sys
import xml.etree.ElementTree as ET

metainfo, entry, version, date, docs = sys.argv[1:]
root = ET.parse(metainfo).getroot()
problems = []
def check(ok, what):
    if not ok:
        problems.append(what)

entry_name = os.path.basename(entry)
app_id = root.findtext("id")
check(root.get("type") == "desktop-application", "the component is not a desktop-application")
check(entry_name == f"{app_id}.desktop", f"the id {app_id} is not the desktop entry's name {entry_name}")
check(os.path.basename(metainfo) == f"{app_id}.metainfo.xml", f"the file is not named {app_id}.metainfo.xml")
check(root.findtext("launchable[@type='desktop-id']") == entry_name, "the launchable is not the desktop entry")
check(root.findtext("project_license") == "MIT", "the project licence is not MIT")
check(root.find("content_rating") is not None, "no content rating")
check(root.findtext("url[@type='homepage']", "").startswith("https://"), "no https homepage")
categories = [c.text for c in root.findall("categories/category")]
with open(entry, encoding="utf-8") as f:
    entry_categories = [line[len("Categories="):].strip().strip(";").split(";")
                        for line in f if line.startswith("Categories=")]
check(entry_categories and categories == entry_categories[0],
      f"categories {categories} are not the desktop entry's {entry_categories}")
releases = root.findall("releases/release")
check(releases and releases[0].get("version") == version and releases[0].get("date") == date,
      f"the latest release is not {version} of {date}")

shots = root.findall("screenshots/screenshot")
check(len(shots) >= 2, "fewer than two screenshots")
check(any(s.get("type") == "default" for s in shots), "no default screenshot")
names = []
for shot in shots:
    image = shot.find("image")
    url = image.text.strip()
    name = os.path.basename(url)
    names.append(name)
    check(url.startswith(root.findtext("url[@type='homepage']") + "/"), f"{url} is not on the homepage")
    path = os.path.join(docs, name)
    if not os.path.isfile(path):
        problems.append(f"{url}: no {name} in {docs}")
        continue
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        problems.append(f"{path} is not a PNG")
        continue
    width, height = struct.unpack(">II", head[16:24])
    check((image.get("width"), image.get("height")) == (str(width), str(height)),
          f"{name} is {width}x{height}, the file says {image.get('width')}x{image.get('height')}")
check("step-replay.png" in names, "the step replay screenshot is not named")

for p in problems:
    print(f"check_appstream: {metainfo}: {p}")
if problems:
    sys.exit(1)
print(f"check_appstream: {os.path.basename(metainfo)} agrees with {entry_name}, "
      f"release {version} of {date}, screenshots {', '.join(names)}")
PY
