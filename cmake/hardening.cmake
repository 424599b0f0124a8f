# The hardening Debian builds its packages with, for every program of the
# build: position-independent executables, the stack protector, checked
# string and memory functions, and a relocation table that is read-only
# once the program is loaded (every symbol bound at start).
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
# The checked functions need the optimiser; the sanitizers check the same
# calls themselves. A compiler that defines the macro on its own is
# overridden, not warned about.
if(NOT FISCORA_SANITIZE)
  set(optimised "$<NOT:$<CONFIG:Debug,None>>")
  add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
