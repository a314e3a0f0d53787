// Defaults for the sanitizer runtime of a VEXTREL_SANITIZE build, linked
// into every program of that build. The tests run programs (and some test
// programs themselves) under faketime, whose library is preloaded ahead of
// the AddressSanitizer runtime; the runtime accepts that only when told.
extern "C" const char* __asan_default_options() {
  return "verify_asan_link_order=0";
}
