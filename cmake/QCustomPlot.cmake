# QCustomPlot (built for Qt 6) wherever the system keeps it. Each way ends in
# the one target QCustomPlotQt6::QCustomPlotQt6 that the charts link, tried in
# this order:
#   1. qcustomplot.cpp and qcustomplot.h from OSCILATOR_QCUSTOMPLOT_SOURCE_DIR,
#      compiled here into the program, when the builder names that directory;
#   2. the CMake package QCustomPlotQt6 (Debian, Ubuntu);
#   3. pkg-config qcustomplot-qt6 (Fedora);
#   4. the header and the library in the usual places (Arch and others).
set(OSCILATOR_QCUSTOMPLOT_SOURCE_DIR "" CACHE PATH
    "Directory with qcustomplot.cpp and qcustomplot.h, compiled into the program in place of an installed QCustomPlot")

set(qcustomplot_sources "${OSCILATOR_QCUSTOMPLOT_SOURCE_DIR}/qcustomplot.cpp"
                        "${OSCILATOR_QCUSTOMPLOT_SOURCE_DIR}/qcustomplot.h")
if(OSCILATOR_QCUSTOMPLOT_SOURCE_DIR AND EXISTS "${OSCILATOR_QCUSTOMPLOT_SOURCE_DIR}/qcustomplot.cpp"
   AND EXISTS "${OSCILATOR_QCUSTOMPLOT_SOURCE_DIR}/qcustomplot.h")
  message(STATUS "QCustomPlot: compiled from ${OSCILATOR_QCUSTOMPLOT_SOURCE_DIR}")
  add_library(qcustomplot_from_source STATIC ${qcustomplot_sources})
  set_target_properties(qcustomplot_from_source PROPERTIES AUTOMOC ON)
  # Its own code, not ours: its warnings are not ours to act on.
  target_compile_options(qcustomplot_from_source PRIVATE -w)
  target_include_directories(qcustomplot_from_source PUBLIC "${OSCILATOR_QCUSTOMPLOT_SOURCE_DIR}")
  target_link_libraries(qcustomplot_from_source PUBLIC Qt6::Widgets Qt6::PrintSupport)
  add_library(QCustomPlotQt6::QCustomPlotQt6 ALIAS qcustomplot_from_source)
  return()
endif()

find_package(QCustomPlotQt6 CONFIG QUIET)
if(TARGET QCustomPlotQt6::QCustomPlotQt6)
  message(STATUS "QCustomPlot: CMake package in ${QCustomPlotQt6_DIR}")
  return()
endif()

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(QCUSTOMPLOT_PC QUIET IMPORTED_TARGET qcustomplot-qt6)
endif()
if(QCUSTOMPLOT_PC_FOUND)
  message(STATUS "QCustomPlot: pkg-config qcustomplot-qt6 ${QCUSTOMPLOT_PC_VERSION}")
  add_library(QCustomPlotQt6::QCustomPlotQt6 INTERFACE IMPORTED)
  target_link_libraries(QCustomPlotQt6::QCustomPlotQt6
                        INTERFACE PkgConfig::QCUSTOMPLOT_PC Qt6::Widgets Qt6::PrintSupport)
  return()
endif()

find_path(QCUSTOMPLOT_INCLUDE_DIR qcustomplot.h PATH_SUFFIXES qcustomplot-qt6 qcustomplot)
find_library(QCUSTOMPLOT_LIBRARY NAMES QCustomPlotQt6 qcustomplot-qt6 qcustomplot2 qcustomplot)
# Some systems build their plain "qcustomplot" for Qt 5; linked next to Qt 6
# it would crash at start, so such a library is passed over.
if(QCUSTOMPLOT_LIBRARY)
  file(STRINGS "${QCUSTOMPLOT_LIBRARY}" qcustomplot_needs_qt5 LIMIT_COUNT 1 REGEX "libQt5Core")
  if(qcustomplot_needs_qt5)
    message(STATUS "QCustomPlot: ${QCUSTOMPLOT_LIBRARY} is built for Qt 5 and is not used")
  endif()
endif()
if(QCUSTOMPLOT_INCLUDE_DIR AND QCUSTOMPLOT_LIBRARY AND NOT qcustomplot_needs_qt5)
  message(STATUS "QCustomPlot: ${QCUSTOMPLOT_LIBRARY} with ${QCUSTOMPLOT_INCLUDE_DIR}/qcustomplot.h")
  add_library(QCustomPlotQt6::QCustomPlotQt6 UNKNOWN IMPORTED)
  set_target_properties(QCustomPlotQt6::QCustomPlotQt6 PROPERTIES
    IMPORTED_LOCATION "${QCUSTOMPLOT_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QCUSTOMPLOT_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "Qt6::Widgets;Qt6::PrintSupport")
  return()
endif()

message(FATAL_ERROR "QCustomPlot for Qt 6 was not found. Install it (Debian and Ubuntu: "
        "libqcustomplot-dev, Fedora: qcustomplot-qt6-devel) or name the directory that holds "
        "qcustomplot.cpp and qcustomplot.h with -DOSCILATOR_QCUSTOMPLOT_SOURCE_DIR=...")
