# Hardened programs, as Debian builds its own with every hardening feature on:
# stack protector, checked string and memory calls, stack-clash protection,
# control-flow protection where the processor has it, position-independent
# executables and a read-only relocation table bound at start. None of these
# changes a floating-point result.
#
# The packager's flags come first and win: each feature is added only where
# the user's flags (CXXFLAGS, CPPFLAGS, LDFLAGS, CMAKE_<LANG>_FLAGS...) do not
# already decide it either way, so a distribution's choice (fortification at
# level 3, say, or a feature turned off) is never lowered or overridden.
# SKYCALC_HARDENING=OFF adds none of them.
option(SKYCALC_HARDENING "Add the hardening flags of Debian packages that the user's flags leave undecided" ON)
if(NOT SKYCALC_HARDENING)
  return()
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(user_compile_flags " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ${SKYCALC_CPPFLAGS} ")
set(user_link_flags " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${build_type}} ")

# Compiles with FLAGS... unless the user's compile flags match PATTERN.
function(skycalc_harden pattern)
  if(NOT user_compile_flags MATCHES "${pattern}")
    add_compile_options(${ARGN})
  endif()
endfunction()
# Links with FLAGS... unless the user's link flags match PATTERN.
function(skycalc_harden_link pattern)
  if(NOT user_link_flags MATCHES "${pattern}")
    add_link_options(${ARGN})
  endif()
endfunction()

skycalc_harden(" -f(no-)?stack-protector" -fstack-protector-strong)
skycalc_harden(" -f(no-)?stack-clash-protection" -fstack-clash-protection)
skycalc_harden(" -W(no-)?(error=)?format" -Wformat -Werror=format-security)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86)$")
  # Marks the code for indirect-branch tracking and shadow stacks. Whether the
  # programs are marked as compatible is the linker's conclusion from every
  # object it links, the C library's start files included.
  skycalc_harden(" -fcf-protection" -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  skycalc_harden(" -mbranch-protection" -mbranch-protection=standard)
endif()

# Checked string and memory calls need optimisation, and the sanitizers check
# these calls their own way. Nothing is added when the user's flags choose a
# level, or when the compiler already defines one by itself (some
# distributions' compilers do, at level 3).
if(NOT SKYCALC_SANITIZE AND NOT user_compile_flags MATCHES "_FORTIFY_SOURCE")
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-O2 ${SKYCALC_CPPFLAGS}")
  check_cxx_source_compiles("#ifndef _FORTIFY_SOURCE\n#error\n#endif\nint main() { return 0; }"
                            SKYCALC_COMPILER_FORTIFIES)
  unset(CMAKE_REQUIRED_FLAGS)
  if(NOT SKYCALC_COMPILER_FORTIFIES)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
endif()

if(NOT user_compile_flags MATCHES " -f(no-)?(pie|PIE) " AND NOT user_link_flags MATCHES " -(no-)?pie ")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
skycalc_harden_link("-z[, ]*(no)?relro" LINKER:-z,relro)
skycalc_harden_link("-z[, ]*(now|lazy)" LINKER:-z,now)
