#!/usr/bin/env bash
# Runs the README's two commands on a fresh, minimal Debian 12, as a new player's machine
# has it: a debootstrap chroot from the mirror this machine's apt sources name, a clone of
# this checkout's HEAD, a clean environment (no LANG, no $HOME files). Needs root and
# debootstrap; it is not part of the test command.
#
#   sudo ./scripts/fresh-check.sh            # both commands
#   FRESH_KEEP=1 ./scripts/fresh-check.sh    # keep the chroot afterwards, to look inside
#
# FRESH_ROOT=DIR chooses where the chroot goes (default: a new folder in /var/tmp);
# downloaded packages are cached in /var/cache/mivolune-fresh-check between runs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-check: needs root (debootstrap, chroot, mounts)" >&2
  exit 2
fi
command -v debootstrap >/dev/null || {
  echo "fresh-check: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
}

# The mirror comes from this machine's own apt sources, read now, so no host name is
# written down anywhere.
mapfile -t repos < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
  sort -u)
mirror=""
for r in "${repos[@]}"; do
  [ "${r#* }" = bookworm ] && { mirror="${r%% *}"; break; }
done
if [ -z "$mirror" ]; then
  echo "fresh-check: no bookworm repository in this machine's apt sources (run apt-get update?)" >&2
  exit 2
fi

root="${FRESH_ROOT:-$(mktemp -d /var/tmp/mivolune-fresh.XXXXXX)}"
cache=/var/cache/mivolune-fresh-check
mkdir -p "$root" "$cache"

cleanup() {
  # Innermost mounts first; lazily, so a process still holding one cannot keep it.
  findmnt -rn -o TARGET | grep -F "$root/" | sort -r | while read -r m; do
    umount -l "$m" 2>/dev/null || true
  done
  if [ "${FRESH_KEEP:-0}" = 1 ]; then
    echo "fresh-check: chroot kept in $root"
  elif ! findmnt -rn -o TARGET | grep -qF "$root/"; then
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

echo "fresh-check: debootstrap --variant=minbase bookworm into $root"
debootstrap --variant=minbase --cache-dir="$cache" bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -20 "$root.debootstrap.log" >&2
  exit 1
}
rm -f "$root.debootstrap.log"

# The same Debian repositories this machine uses (updates and security too), as a new
# machine would have them.
for r in "${repos[@]}"; do
  uri="${r%% *}" suite="${r#* }"
  case "$suite" in bookworm|bookworm-*) echo "deb $uri $suite main" ;; esac
done >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Certificates this machine added for its own network (a site's TLS proxy, say) go in too,
# for Node's TLS (npm): a fresh machine on the same network would be given them as well.
local_ca=""
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cat /usr/local/share/ca-certificates/*.crt >"$root/usr/local/share/ca-certificates/machine-local.pem"
  local_ca="NODE_EXTRA_CA_CERTS=/usr/local/share/ca-certificates/machine-local.pem"
fi

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --bind /dev "$root/dev"
mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666 2>/dev/null || true
mount -t tmpfs tmpfs "$root/dev/shm"
mount -t tmpfs tmpfs "$root/tmp"

git clone -q "$here" "$root/root/mivolune"
echo "fresh-check: cloned $(git -C "$here" rev-parse --short HEAD) into the chroot"

run() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root TERM=dumb $local_ca /bin/bash -c "cd /root/mivolune && $1"
}

status=0
start=$SECONDS
echo "fresh-check: ./scripts/play.sh"
play_rc=0
run ./scripts/play.sh >"$root/play.log" 2>&1 || play_rc=$?
tail -5 "$root/play.log"
# With no display the command ends with its hint to run headless, after building.
if [ "$play_rc" -ne 0 ] && ! grep -q "No display found" "$root/play.log"; then
  echo "fresh-check: FAIL ./scripts/play.sh exited $play_rc"
  status=1
elif ! run "./build/mivolune --headless --screenshots /tmp/shots --state /tmp/state.json" \
    >"$root/headless.log" 2>&1; then
  tail -5 "$root/headless.log"
  echo "fresh-check: FAIL the headless demonstration did not play"
  status=1
else
  echo "fresh-check: ok ./scripts/play.sh, then the headless demonstration ($((SECONDS - start)) s)"
fi

start=$SECONDS
echo "fresh-check: ./scripts/test.sh"
test_rc=0
run ./scripts/test.sh >"$root/test.log" 2>&1 || test_rc=$?
grep -E "tests passed|tests failed|passed, [0-9]+ failed|\(Failed\)|\*\*\*" "$root/test.log" | tail -15 || true
if [ "$test_rc" -ne 0 ]; then
  tail -20 "$root/test.log"
  echo "fresh-check: FAIL ./scripts/test.sh exited $test_rc"
  status=1
else
  echo "fresh-check: ok ./scripts/test.sh ($((SECONDS - start)) s)"
fi

[ "$status" -eq 0 ] && echo "fresh-check: both commands work on a fresh Debian 12" || {
  echo "fresh-check: logs are in $root (play.log, headless.log, test.log)"
  FRESH_KEEP=1
}
exit "$status"
