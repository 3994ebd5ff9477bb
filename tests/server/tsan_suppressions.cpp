// ThreadSanitizer cannot see inside the HTTP library, which Debian ships uninstrumented: the
// accesses it reports between the server's pool threads lie wholly in that library's frames
// (buffers it allocates and fills itself). Our own code stays under full checking.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libcpp-httplib.so\n";
}
