#!/usr/bin/env bash
# The two Debian packages (build/packages, from make package) in a clean Debian 12 system:
#   1. installed with apt-get from their files, their dependencies from Debian's archive only;
#   2. the service started the way its systemd unit starts it, and a user signed in over HTTP;
#   3. the installed desktop app under Xvfb against it (e2e/installed, through WebDriver);
#   4. both removed (only the service's data and settings stay), then purged (nothing stays).
# The system is debootstrap's minimal Debian 12 from the archive this machine uses; its tarball and
# the packages apt downloads into it are kept in ~/.cache/qurel-package-test between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

step() { echo "package-system-test: $*"; }
fail() { echo "package-system-test: FAILED: $*" >&2; exit 1; }
trap 'echo "package-system-test: FAILED at line $LINENO: $BASH_COMMAND" >&2' ERR

app_deb=$(ls build/packages/qurel-interview-assistant_*.deb 2>/dev/null || true)
service_deb=$(ls build/packages/qurel-local-service_*.deb 2>/dev/null || true)
[ -n "$app_deb" ] && [ -n "$service_deb" ] || fail "no packages in build/packages (run make package)"
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot)"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/qurel-package-test
base=$cache/bookworm-minbase.tar
mkdir -p "$cache/archives/partial"

# The Debian archive this machine is configured with, for bookworm and its updates.
mapfile -t sources < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Target-Of: deb' |
  awk '$2 ~ /^bookworm(-updates|-security)?$/' | sort -u)
[ ${#sources[@]} -gt 0 ] || fail "no Debian 12 archive configured"
mirror=$(printf '%s\n' "${sources[@]}" | awk '$2 == "bookworm" {print $1; exit}')

if [ ! -s "$base" ]; then
  step "making the clean Debian 12 root from $mirror (once; kept in $base)"
  fresh=$(mktemp -d /var/tmp/debootstrap.XXXXXX)
  timeout 900 debootstrap --variant=minbase bookworm "$fresh" "$mirror" > "$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log" >&2; rm -rf --one-file-system "$fresh"; fail "debootstrap"; }
  chmod 0755 "$fresh"
  tar -C "$fresh" -cf "$base.part" . && mv "$base.part" "$base"
  rm -rf --one-file-system "$fresh"
fi

work=$(mktemp -d /var/tmp/qurel-clean-system.XXXXXX)
root=$work/root
# Shared with the system at the same path: the WebDriver harness's files and the D-Bus socket.
share=$work/share
mkdir -p "$root" "$share"
chmod 0755 "$work"
chmod 1777 "$share"
tar -C "$root" -xf "$base"
chmod 0755 "$root"

mounts=()
bind() { [ -e "$2" ] || mkdir -p "$2"; mount --bind "$1" "$2"; mounts+=("$2"); }
service_pid='' xvfb_pid='' bus_pid=''
cleanup() {
  set +e
  [ -n "$service_pid" ] && kill "$service_pid" 2> /dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
  # Whatever still runs inside the system goes before its mounts do.
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2> /dev/null)" = "$root" ] && kill -9 "${proc#/proc/}" 2> /dev/null
  done
  sleep 0.5
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" || umount -l "${mounts[i]}"; done
  # Never delete through a mount that is still there: it would reach into the machine's own files.
  local mounted
  if ! mounted=$(findmnt -rn -o TARGET) || grep -F "$work" <<< "$mounted" > /dev/null; then
    echo "package-system-test: $work may still be mounted, left in place" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

mount -t proc proc "$root/proc"; mounts+=("$root/proc")
mount -t sysfs -o ro sysfs "$root/sys" 2> /dev/null && mounts+=("$root/sys") || bind /sys "$root/sys"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"; mounts+=("$root/dev/shm")
for node in null zero full random urandom tty; do
  [ -e "$root/dev/$node" ] || touch "$root/dev/$node"
  bind "/dev/$node" "$root/dev/$node"
done
bind "$cache/archives" "$root/var/cache/apt/archives"
bind "$share" "$root$share"
mkdir -p /tmp/.X11-unix
bind /tmp/.X11-unix "$root/tmp/.X11-unix"

in_system() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
apt() { in_system DEBIAN_FRONTEND=noninteractive timeout 900 apt-get -q -o Dpkg::Use-Pty=0 "$@"; }

# Only Debian's archive, as on a user's machine; downloaded packages stay in the cache.
printf '%s\n' "${sources[@]}" | awk '{print "deb " $1 " " $2 " main"}' > "$root/etc/apt/sources.list"
rm -f "$root/etc/apt/apt.conf.d/docker-clean"
echo 'APT::Keep-Downloaded-Packages "true";' > "$root/etc/apt/apt.conf.d/90keep"
cp /etc/resolv.conf "$root/etc/resolv.conf"
apt update > "$work/apt-update.log" 2>&1 || { tail -n 20 "$work/apt-update.log" >&2; fail "apt-get update"; }

# Every path of the system but the mounted, temporary and per-user ones.
paths() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./var/tmp \
    -o -path ./var/cache/apt -o -path ./var/lib/apt/lists -o -path ".$share" -o -path ./root -o -path ./home \) -prune -o -print) |
    sed 's/^\.//' | sort
}

step "1. installing both packages with apt-get"
mkdir -p "$root/var/tmp/debs"
cp "$app_deb" "$service_deb" "$root/var/tmp/debs/"
paths > "$work/before"
apt install -y --no-install-recommends "/var/tmp/debs/$(basename "$app_deb")" "/var/tmp/debs/$(basename "$service_deb")" \
  > "$work/apt-install.log" 2>&1 || { tail -n 30 "$work/apt-install.log" >&2; fail "apt-get install of the packages"; }
rm -rf "$root/var/tmp/debs"

[ "$(in_system qurel-interview-assistant --version)" = "qurel-interview-assistant 1.0.0" ] || fail "--version"
getent() { in_system getent "$@"; }
getent passwd qurel-local-service > /dev/null || fail "no system user qurel-local-service"
settings=/etc/qurel-local-service/local-service.env
# Names as the system knows them, not as this machine would.
mode=$(in_system stat -c '%a %U %G' "$settings")
[ "$mode" = "640 root qurel-local-service" ] || fail "$settings is $mode, not 640 root:qurel-local-service"
for name in $(grep -oP 'LOCAL_SERVICE_[A-Z_]*[A-Z](?![A-Z_*])' README.md | sort -u); do
  grep -q "^#\?$name=" "$root$settings" || fail "$settings does not show the setting $name"
done

step "2. starting the service as its unit does, and signing in over HTTP"
unit=$root/lib/systemd/system/qurel-local-service.service
[ -f "$unit" ] || fail "no systemd unit"
key() { sed -n "s/^$1=//p" "$unit"; }
user=$(key User) group=$(key Group) exec_start=$(key ExecStart) state=$(key StateDirectory)
[ -n "$user" ] && [ -n "$exec_start" ] || fail "the unit has no User or ExecStart"
# What systemd does before ExecStart: its state directory, then the environment from the unit and the file.
install -d -m "$(key StateDirectoryMode)" "$root/var/lib/$state"
in_system chown "$user:$group" "/var/lib/$state"
port=$(node -e 'const s = require("node:net").createServer().listen(0, "127.0.0.1", () => { console.log(s.address().port); s.close(); })')
sms_code=$(printf '%06d' $((RANDOM % 1000000)))
# The administrator's settings.
printf 'LOCAL_SERVICE_PORT=%s\nLOCAL_SERVICE_SMS_CODE=%s\n' "$port" "$sms_code" >> "$root$settings"
mapfile -t environment < <(key Environment; grep -E '^[A-Za-z_][A-Za-z0-9_]*=' "$root$(key EnvironmentFile)")
in_system chroot --userspec=nobody:nogroup / cat "$settings" > /dev/null 2>&1 && fail "another user can read $settings"
in_system chroot --userspec="$user:$group" / cat "$settings" > /dev/null || fail "the service's user cannot read $settings"
(
  cd "$root"
  exec chroot --userspec="$user:$group" "$root" /usr/bin/env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "${environment[@]}" \
    /bin/sh -c "cd '$(key WorkingDirectory)' && exec $exec_start"
) > "$work/service.log" 2>&1 &
service_pid=$!
origin=http://127.0.0.1:$port
for _ in $(seq 120); do
  curl -fsS -m 2 -o /dev/null "$origin/" 2> /dev/null && break
  kill -0 "$service_pid" 2> /dev/null || { cat "$work/service.log" >&2; fail "the service stopped"; }
  sleep 0.5
done
page=$(curl -fsS -m 5 "$origin/") && grep -q '<title>知行岛</title>' <<< "$page" || { cat "$work/service.log" >&2; fail "the service's browser version"; }
call() { curl -fsS -m 20 -H 'Content-Type: application/json' -d "$2" "$origin/api/app/$1"; }
sent=$(call send_phone_sms_code/ '{"mobile":"13912345678"}') && grep -q '"code":2000' <<< "$sent" || fail "sending the SMS code"
login=$(call phone_login/ "{\"mobile\":\"13912345678\",\"sms_code\":\"$sms_code\"}") || fail "signing in over HTTP"
token=$(node -e 'let s = ""; process.stdin.on("data", (d) => (s += d)).on("end", () => console.log(JSON.parse(s).data.token.access))' <<< "$login")
[ -n "$token" ] || fail "no token from signing in"
# A resume PDF, read by pdf.js in the service's own worker thread and kept in its files directory.
printf "import { textPdf } from '%s/testing/fixtures.ts';\nprocess.stdout.write(textPdf(['Read by the packaged service']));\n" "$repo" > "$work/resume.mts"
npx tsx "$work/resume.mts" > "$work/resume.pdf"
resume=$(curl -fsS -m 30 -H "Authorization: JWT $token" -F "file=@$work/resume.pdf" -F name=resume.pdf -F file_type=pdf \
  "$origin/api/app/resumes/") && grep -q 'Read by the packaged service' <<< "$resume" || fail "reading an uploaded resume PDF: $resume"
# Its user, loopback only, its data where the unit says.
listener=$(pgrep -f -n 'qurel-local-service/app/local-service/src/main.ts')
[ "$(ps -o uid= -p "$listener" | tr -d ' ')" = "$(in_system id -u "$user")" ] || fail "the service does not run as $user"
[ "$(ss -Hltn "sport = :$port" | awk '{print $4}')" = "127.0.0.1:$port" ] || fail "the service listens beyond loopback"
[ -n "$(in_system find "/var/lib/$state" -user "$user" -type f | head -n 1)" ] || fail "no data in /var/lib/$state"

step "3. the installed desktop app under Xvfb against it"
. scripts/xvfb.sh
start_xvfb 191 240
bus=$share/session-bus
dbus-daemon --session --address="unix:path=$bus" --nofork --nopidfile > /dev/null 2>&1 &
bus_pid=$!
for _ in $(seq 100); do [ -S "$bus" ] && break; sleep 0.1; done
# The harness starts WebKitWebDriver: the one installed inside the system, driving the installed app.
mkdir -p "$share/bin"
printf '#!/bin/sh\nexec chroot %q /usr/bin/WebKitWebDriver "$@"\n' "$root" > "$share/bin/WebKitWebDriver"
chmod +x "$share/bin/WebKitWebDriver"
apt install -y --no-install-recommends webkit2gtk-driver x11-utils > "$work/apt-tools.log" 2>&1 ||
  { tail -n 20 "$work/apt-tools.log" >&2; fail "installing the WebDriver"; }
desktop_status=0
PATH=$share/bin:$PATH TMPDIR=$share DBUS_SESSION_BUS_ADDRESS="unix:path=$bus" QUREL_INSTALLED_ROOT=$root \
  QUREL_INSTALLED_SERVICE="$origin/api/app/" QUREL_INSTALLED_SMS_CODE=$sms_code \
  timeout 600 npx vitest run --config e2e/installed/vitest.config.ts || desktop_status=$?
[ "$desktop_status" -eq 0 ] || fail "the installed desktop app (vitest exit $desktop_status)"
apt purge -y webkit2gtk-driver x11-utils > /dev/null 2>&1

step "4. removing both packages, then purging them"
ours=$(in_system dpkg-query -L qurel-interview-assistant qurel-local-service | grep -vx '/\.' | sort -u)
# What of the packages is still there: their files, and anything named after them (what their scripts
# made); not what was there before them, nor a directory that a package still installed shares.
leftovers() {
  { echo "$ours"; paths | grep qurel || true; } | sort -u | comm -23 - "$work/before" | while read -r path; do
    [ -n "$path" ] && { [ -e "$root$path" ] || [ -L "$root$path" ]; } || continue
    if [ -d "$root$path" ] &&
      in_system dpkg-query -S "$path" 2> /dev/null | cut -d: -f1 | tr ',' '\n' | grep -v '^ *qurel-' > /dev/null; then
      continue
    fi
    echo "$path"
  done
}
# What systemd does when the unit is stopped on removal.
kill "$service_pid"
wait "$service_pid" 2> /dev/null || true
service_pid=''
apt remove -y qurel-interview-assistant qurel-local-service > "$work/apt-remove.log" 2>&1 ||
  { tail -n 20 "$work/apt-remove.log" >&2; fail "apt-get remove"; }
# dpkg and systemd's package helper keep their records of a removed package that still has settings.
unexpected=$(leftovers | grep -v -e "^/etc/qurel-local-service\(/\|$\)" -e "^/var/lib/$state\(/\|$\)" \
  -e '^/var/lib/dpkg/info/qurel-local-service\.' -e '^/var/lib/systemd/deb-systemd-helper-[a-z]*/qurel-local-service\.' || true)
[ -z "$unexpected" ] || fail "left after removal besides the data and settings: $(head <<< "$unexpected")"
[ -f "$root$settings" ] || fail "the settings went with the removal"
[ -n "$(find "$root/var/lib/$state" -type f | head -n 1)" ] || fail "the service's data went with the removal"
getent passwd "$user" > /dev/null || fail "the system user went with the removal"
# The app has nothing left to purge: dpkg has forgotten it already.
remembered=$(in_system dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' 'qurel-*' 2> /dev/null | awk '$1 != "un" {print $2}')
[ "$remembered" = qurel-local-service ] || fail "dpkg still has, after removal: $remembered"
apt purge -y qurel-local-service > "$work/apt-purge.log" 2>&1 ||
  { tail -n 20 "$work/apt-purge.log" >&2; fail "apt-get purge"; }
left=$(leftovers)
[ -z "$left" ] || fail "left after purging: $(head <<< "$left")"
! getent passwd "$user" > /dev/null || fail "the system user is still there"
! getent group "$group" > /dev/null || fail "the system group is still there"

step "passed"
