# How this project's own targets are compiled. Nothing here reaches a project that includes this one.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Woverloaded-virtual -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict) # GCC 12 sees overlaps in std::string that are not there
endif()
if(KALVERN_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(KALVERN_SANITIZE)
  add_compile_options(-fsanitize=${KALVERN_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KALVERN_SANITIZE})
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
