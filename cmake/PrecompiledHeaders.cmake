# Qt's and GoogleTest's headers take about half of each file's compile time. Every target of the
# tree takes them from one of two precompiled headers instead of parsing them again:
#   velmora_pch_core  Qt Core and the standard library, for every library, tool and fuzzer;
#   velmora_pch_test  the same with Qt Widgets and GoogleTest, for every test executable.
# The compiler takes a shared header only where each macro its owner was built with has the same
# value, so the owners link as little as they can: Qt Test stays out, since its
# QT_TESTCASE_BUILDDIR differs per test target. A target whose flags make a shared header
# unusable compiles as if it were not there.
option(VELMORA_PCH "Share precompiled Qt and GoogleTest headers between targets" ON)

set(velmora_pch_core_headers
  <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <stdexcept> <string>
  <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject>
  <QRegularExpression> <QString> <QStringList> <QTimer> <QVariant>)

# Adds the owner of the core header; call before the subsystem folders.
function(velmora_pch_core_owner)
  if(NOT VELMORA_PCH)
    return()
  endif()
  add_library(velmora_pch_core STATIC ${PROJECT_SOURCE_DIR}/cmake/PchCore.cpp)
  target_link_libraries(velmora_pch_core PRIVATE Qt6::Core)
  target_precompile_headers(velmora_pch_core PRIVATE ${velmora_pch_core_headers})
endfunction()

# The owner of the test header; call where the tests are added.
function(velmora_pch_test_owner)
  if(NOT VELMORA_PCH)
    return()
  endif()
  add_library(velmora_pch_test STATIC ${PROJECT_SOURCE_DIR}/cmake/PchCore.cpp)
  target_link_libraries(velmora_pch_test PRIVATE Qt6::Widgets GTest::gtest)
  target_precompile_headers(velmora_pch_test PRIVATE ${velmora_pch_core_headers}
    <gtest/gtest.h> <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit>
    <QPushButton> <QWidget>)
endfunction()

function(velmora_pch_use_test target)
  if(VELMORA_PCH)
    target_precompile_headers(${target} REUSE_FROM velmora_pch_test)
  endif()
endfunction()

# Gives every compiled target below `dir` that has no header of its own the core one.
function(velmora_pch_use_core dir)
  if(NOT VELMORA_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if((type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
       AND NOT target MATCHES "^velmora_pch_" AND NOT own AND NOT reused)
      target_precompile_headers(${target} REUSE_FROM velmora_pch_core)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    velmora_pch_use_core(${subdir})
  endforeach()
endfunction()
