# Writes OUTPUT, a source file that holds the build number: `git describe` of
# SOURCE_DIR, or "dev" without git. Rewritten only when the number changes.
set(number "dev")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --tags --always --dirty
                  OUTPUT_VARIABLE described RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT failed AND described)
    # Keep it a plain C string whatever a tag contains.
    string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" number "${described}")
  endif()
endif()
set(content "// Generated at build time; do not edit.\nnamespace Vantrel {\nextern const char* const GENERATED_BUILD_NUMBER;\nconst char* const GENERATED_BUILD_NUMBER = \"${number}\";\n}  // namespace Vantrel\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${content}")
  file(WRITE ${OUTPUT} "${content}")
endif()
