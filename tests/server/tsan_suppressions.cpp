// ThreadSanitizer cannot see inside the HTTP libraries, which Debian ships uninstrumented: the
// accesses it reports between their threads lie wholly in their own frames (buffers they
// allocate and fill themselves). Our own code stays under full checking.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libmicrohttpd.so\nrace:libcpp-httplib.so\n";
}
