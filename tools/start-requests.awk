# Reads a Wine server trace (wineserver -d1) and counts the requests of one program's process
# from its first request to the one that shows its first top-level window:
#   awk -v program=bare.exe [-v names=1] -f start-requests.awk TRACE
# Prints the count; with names=1, each request name's count after it, most frequent first.
# The process is the one a new_process request started with an image path ending in `program`;
# its threads are the first (init_first_thread answered with its pid) and those its threads made.
# A top-level window is shown by the set_window_pos request with SWP_SHOWWINDOW whose answer has
# WS_VISIBLE and not WS_CHILD.
function tid(line) { return substr(line, 1, index(line, ":") - 1) }
function field(line, name,    start, rest) {
  start = index(line, name "=")
  if (!start) return ""
  rest = substr(line, start + length(name) + 1)
  match(rest, /^[0-9a-f]+/)
  return substr(rest, 1, RLENGTH)
}
function hexdigit(c) { return index("0123456789abcdef", c) - 1 }
BEGIN { pid = ""; shown = 0; count = 0 }
shown { next }
# A request line: "<tid>: <name>( <arguments> )"; its answer: "<tid>: <name>() = ...".
/^[0-9a-f]+: [a-z_0-9]+\( / {
  t = tid($0)
  name = $2
  sub(/\(.*/, "", name)
  if (name == "new_process" && index($0, "imagepath=L\"") &&
      match($0, /imagepath=L"[^"]*"/) &&
      substr($0, RSTART + RLENGTH - 1 - length(program), length(program)) == program)
    starter[t] = 1
  if (!(t in threads)) next
  ++count
  ++byName[name]
  if (name == "set_window_pos") {
    flags = field($0, "swp_flags")
    showing[t] = hexdigit(substr(flags, length(flags) - 1, 1)) % 8 >= 4
  }
  next
}
/^[0-9a-f]+: [a-z_0-9]+\(\) = / {
  t = tid($0)
  if (t in starter && $2 == "new_process()") {
    delete starter[t]
    if (pid == "") pid = field($0, "pid")
  } else if ($2 == "init_first_thread()" && pid != "" && field($0, "pid") == pid) {
    threads[t] = 1
  } else if ((t in threads) && $2 == "new_thread()") {
    threads[field($0, "tid")] = 1
  } else if ((t in threads) && $2 == "set_window_pos()" && showing[t]) {
    showing[t] = 0
    style = hexdigit(substr(field($0, "new_style"), 1, 1))
    if (style % 2 == 1 && int(style / 4) % 2 == 0) shown = 1
  }
}
END {
  if (!shown) { print "no window of " program " was shown" > "/dev/stderr"; exit 1 }
  print count
  if (names) {
    for (n in byName) print byName[n], n | "sort -rn"
  }
}
