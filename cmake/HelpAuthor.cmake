# The author shown in the About window (the institution also as the Windows programs' company and
# the installer's publisher): three settings of the build. The defaults are the project's own, with
# no e-mail address, so that the About window and the instructions promise none; a library that
# deploys its own build sets its own, for example
#   cmake -DLEDVORA_AUTHOR_NAME="..." -DLEDVORA_AUTHOR_INSTITUTION="..." -DLEDVORA_AUTHOR_EMAIL="..."
# A build folder configured before these defaults holds the old placeholders: they are replaced,
# so that no placeholder reaches a user from an old folder either.
foreach(setting_and_placeholder "NAME;Име и презиме аутора" "INSTITUTION;Назив установе" "EMAIL;adresa@example.org")
  list(GET setting_and_placeholder 0 setting)
  list(GET setting_and_placeholder 1 placeholder)
  if(DEFINED CACHE{LEDVORA_AUTHOR_${setting}} AND "$CACHE{LEDVORA_AUTHOR_${setting}}" STREQUAL "${placeholder}")
    unset(LEDVORA_AUTHOR_${setting} CACHE)
  endif()
endforeach()
set(LEDVORA_AUTHOR_NAME "Тим пројекта Ледвора" CACHE STRING "Author's name shown in the About window")
set(LEDVORA_AUTHOR_INSTITUTION "Пројекат Ледвора" CACHE STRING "Author's institution shown in the About window")
set(LEDVORA_AUTHOR_EMAIL "" CACHE STRING "Author's e-mail address shown in the About window (none by default)")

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
