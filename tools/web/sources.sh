# Debian source packages for the WebAssembly build, fetched through a private
# apt state under build-web/ so the machine's own apt configuration is never
# changed. Sourced by tools/web/deps.sh.

WEB_APT=${WEB_APT:-$WEB_ROOT/apt}

# deb-src entries for the Debian suites the machine already uses.
web_apt_sources() {
    local codename
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
    mkdir -p "$WEB_APT/sources.list.d" "$WEB_APT/lists/partial" "$WEB_APT/cache/archives/partial"
    : >"$WEB_APT/sources.list"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] || continue
        # deb822 stanzas: keep those whose suites are Debian's own, as deb-src.
        awk -v c="$codename" '
            BEGIN { RS=""; ORS="\n\n" }
            {
                keep = 0; n = split($0, lines, "\n"); out = ""
                for (i = 1; i <= n; i++) {
                    line = lines[i]
                    if (line ~ /^Suites:/) {
                        m = split(substr(line, 8), s, /[ \t]+/)
                        for (j = 1; j <= m; j++)
                            if (s[j] == c || s[j] == c "-updates" || s[j] == c "-security") keep = 1
                    }
                    if (line ~ /^Types:/) line = "Types: deb-src"
                    out = out line "\n"
                }
                if (keep) print out
            }' "$f" >"$WEB_APT/sources.list.d/$(basename "$f")"
    done
    if [[ -f /etc/apt/sources.list ]]; then
        awk -v c="$codename" '$1 == "deb" {
                sub(/^deb/, "deb-src")
                for (i = 2; i <= NF; i++) if ($i == c || $i == c "-updates" || $i == c "-security") { print; next }
            }' /etc/apt/sources.list >>"$WEB_APT/sources.list"
    fi
}

web_apt() {
    local tool=$1
    shift
    "$tool" -o Dir::Etc::SourceList="$WEB_APT/sources.list" \
        -o Dir::Etc::SourceParts="$WEB_APT/sources.list.d" \
        -o Dir::State::Lists="$WEB_APT/lists" \
        -o Dir::Cache="$WEB_APT/cache" \
        -o Debug::NoLocking=1 -qq "$@"
}

web_apt_update() {
    if [[ ! -f $WEB_APT/updated ]] || [[ -n $(find "$WEB_APT/updated" -mmin +1440 2>/dev/null) ]]; then
        web_apt_sources
        web_apt apt-get update
        touch "$WEB_APT/updated"
    fi
}

# Versions of a source package that the archive lists, newest first.
web_src_versions() {
    web_apt apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -ruV
}

# Unpacks source package $1 into $WEB_SRC/$1: the pinned version $2 when the
# archive has it, otherwise (said out loud) the next one it can serve.
# Prints the version used on the last line of stdout.
web_fetch_source() {
    local pkg=$1 pinned=$2 dir=$WEB_SRC/$1
    if [[ -f $dir/.version ]]; then
        cat "$dir/.version"
        return
    fi
    web_apt_update
    local versions=() v
    mapfile -t versions < <(web_src_versions "$pkg")
    local order=("$pinned")
    for v in "${versions[@]}"; do [[ $v == "$pinned" ]] || order+=("$v"); done
    rm -rf "$dir" "$dir.tmp"
    mkdir -p "$dir.tmp"
    for v in "${order[@]}"; do
        if (cd "$dir.tmp" && web_apt apt-get source "$pkg=$v" >/dev/null 2>&1); then
            [[ $v == "$pinned" ]] || echo "web: $pkg $pinned is not served here; using $v" >&2
            local top
            for top in "$dir.tmp"/*/; do break; done
            mv "${top%/}" "$dir"
            rm -rf "$dir.tmp"
            echo "$v" >"$dir/.version"
            echo "$v"
            return
        fi
        rm -rf "${dir:?}.tmp"/*
    done
    echo "web: cannot fetch the source of $pkg (tried ${order[*]})" >&2
    return 1
}
