# Sourced: what the machine's own apt sources name, read as apt reads them
# (/etc/apt/sources.list and the .list and .sources files of
# /etc/apt/sources.list.d, in one-line and deb822 form). The project names
# no package registry of its own: where it needs a mirror, it takes this
# machine's. UT_APT_SOURCES_DIR reads another /etc/apt instead.

# ut_apt_sources: one line "TYPE URI SUITE" for each suite of each enabled
# source.
ut_apt_sources() {
  local etc=${UT_APT_SOURCES_DIR:-/etc/apt} file
  local files=()
  [ -f "$etc/sources.list" ] && files+=("$etc/sources.list")
  for file in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function flush(   t, u, s, nt, nu, ns, types, uris, suites) {
      nt = split(field["types"], types, " ")
      nu = split(field["uris"], uris, " ")
      ns = split(field["suites"], suites, " ")
      if (enabled !~ /^(no|false|0)$/)
        for (t = 1; t <= nt; t++)
          for (u = 1; u <= nu; u++)
            for (s = 1; s <= ns; s++) print types[t], uris[u], suites[s]
      delete field; enabled = ""; current = ""
    }
    FNR == 1 { if (deb822) flush(); deb822 = FILENAME ~ /\.sources$/ }
    /^[ \t]*#/ { next }
    !deb822 {
      sub(/#.*/, ""); gsub(/\[[^]]*\]/, "")
      if ($1 ~ /^deb(-src)?$/ && NF >= 3) print $1, $2, $3
      next
    }
    /^[ \t]*$/ { flush(); next }
    /^[ \t]/ { if (current != "") field[current] = field[current] " " $0; next }
    {
      current = tolower(substr($0, 1, index($0, ":") - 1))
      value = substr($0, index($0, ":") + 1)
      if (current == "enabled") { gsub(/[ \t]/, "", value); enabled = tolower(value) }
      field[current] = value
    }
    END { if (deb822) flush() }
  ' "${files[@]}"
}

# ut_apt_mirror [CODENAME]: the URI of the first enabled "deb" source that
# serves the suite CODENAME (by default this machine's release), the
# distribution's main archive; nothing when there is none.
ut_apt_mirror() {
  local codename=${1:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
  ut_apt_sources | awk -v suite="$codename" '$1 == "deb" && $3 == suite { print $2; exit }'
}

# ut_apt_hosts: the host of each source, once.
ut_apt_hosts() {
  ut_apt_sources | awk '{ print $2 }' | sed -n 's|^[^:/]*://\([^@/]*@\)\{0,1\}\([^:/]*\).*|\2|p' | sort -u
}
