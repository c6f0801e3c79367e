# Precompiled headers. Parsing the Qt and standard headers took about half of every
# compile, once per source. Each kind of target below shares one precompiled header, built
# once; a target takes the richest kind whose Qt modules it links.
#
# Qt's Core, Gui and Widgets headers test no macro that differs between targets, so one
# header serves every target of a kind. QtTest's headers are left out: they test
# QT_TESTCASE_BUILDDIR, which is each test's own folder. A header that does not fit a target
# is refused by the compiler with -Winvalid-pch, an error under SKYFOLIO_WERROR.

set(skyfolio_pch_core_headers
    <algorithm> <array> <atomic> <functional> <memory> <optional> <vector>
    <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QPointer> <QProcess> <QRegularExpression> <QString> <QStringList> <QVariant>)
set(skyfolio_pch_widgets_headers ${skyfolio_pch_core_headers}
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QImage>
    <QLabel> <QLayout> <QLineEdit> <QMenu> <QPainter> <QPushButton> <QTabBar> <QTableView>
    <QWidget>)

set(skyfolio_pch_source ${CMAKE_BINARY_DIR}/precompiled/empty.cpp)
file(WRITE ${skyfolio_pch_source} "// Only here to carry the precompiled header.\n")

function(skyfolio_add_pch kind)
    add_library(skyfolio_pch_${kind} STATIC ${skyfolio_pch_source})
    target_link_libraries(skyfolio_pch_${kind} PRIVATE skyfolio_settings ${ARGN})
    set_target_properties(skyfolio_pch_${kind} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(skyfolio_pch_${kind} PRIVATE ${skyfolio_pch_${kind}_headers})
endfunction()
skyfolio_add_pch(core Qt6::Core)
skyfolio_add_pch(widgets Qt6::Widgets)

# The libraries whose headers the target compiles with: what it links itself, then what
# those pass on to it (not what they only link).
function(skyfolio_compile_dependencies target out_var)
    get_target_property(pending ${target} LINK_LIBRARIES)
    set(seen)
    while(pending)
        list(POP_FRONT pending current)
        if(NOT TARGET ${current} OR current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(passed_on ${current} INTERFACE_LINK_LIBRARIES)
        foreach(link IN LISTS passed_on)
            if(link AND NOT link MATCHES "^\\$<")
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

function(skyfolio_targets_in directory out_var)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        skyfolio_targets_in(${subdirectory} nested)
        list(APPEND targets ${nested})
    endforeach()
    set(${out_var} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target of the project the precompiled header of its kind.
function(skyfolio_precompile_all_targets)
    skyfolio_targets_in(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(target MATCHES "^skyfolio_pch_" OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        skyfolio_compile_dependencies(${target} dependencies)
        if(NOT "skyfolio_settings" IN_LIST dependencies)
            continue()
        elseif("Qt6::Widgets" IN_LIST dependencies)
            set(kind widgets)
        elseif("Qt6::Core" IN_LIST dependencies)
            set(kind core)
        else()
            continue()
        endif()
        target_precompile_headers(${target} REUSE_FROM skyfolio_pch_${kind})
        # A program's classes live in libraries and a test includes its own moc output, so a
        # program's collected moc source is all but empty: loading the header costs more.
        if(type STREQUAL EXECUTABLE)
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()
