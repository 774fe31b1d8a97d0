# The author shown in the About window: three settings of the build. The defaults are
# placeholders that name no one; a library's build sets its own, for example
#   cmake -DLEDVORA_AUTHOR_NAME="..." -DLEDVORA_AUTHOR_INSTITUTION="..." -DLEDVORA_AUTHOR_EMAIL="..."
set(LEDVORA_AUTHOR_NAME "Име и презиме аутора" CACHE STRING "Author's name shown in the About window")
set(LEDVORA_AUTHOR_INSTITUTION "Назив установе" CACHE STRING "Author's institution shown in the About window")
set(LEDVORA_AUTHOR_EMAIL "adresa@example.org" CACHE STRING "Author's e-mail address shown in the About window")

# Each value becomes the inside of a C++ string literal.
foreach(setting NAME INSTITUTION EMAIL)
  set(value "${LEDVORA_AUTHOR_${setting}}")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(LEDVORA_AUTHOR_${setting}_LITERAL "${value}")
endforeach()
set(LEDVORA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/resources/help_author.hpp.in
               ${LEDVORA_GENERATED_DIR}/resources/help_author.hpp @ONLY)
