# Writes OUT, a C++ source holding the demonstration: the scripts SCRIPTS (a ;-list of
# files) in order, each as a raw string with its file name. Run by the build, so the
# installed host needs no source tree.
set(body "// Generated from ${SCRIPTS}; do not edit.\n#include \"host.h\"\n\nconst host::EmbeddedScript host::kDemonstration[] = {\n")
set(count 0)
foreach(script ${SCRIPTS})
  file(READ ${script} text)
  if(text MATCHES "\\)mivolune\"")
    message(FATAL_ERROR "${script} holds the raw-string delimiter )mivolune\"")
  endif()
  get_filename_component(name ${script} NAME)
  string(APPEND body "    {\"${name}\", R\"mivolune(${text})mivolune\"},\n")
  math(EXPR count "${count} + 1")
endforeach()
string(APPEND body "};\nconst int host::kDemonstrationScripts = ${count};\n")
file(WRITE ${OUT} "${body}")
