# Third-party libraries, all from Debian's packages (see tools/setup.sh).
# Qml: the script engine (QJSEngine); the studio's debugger also uses its private
# interface (qtdeclarative5-private-dev).
find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Sql Qml Test)
find_package(OpenSSL REQUIRED)
find_package(QuaZip-Qt5 REQUIRED)
find_package(ZXing REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
# Tesseract as a library, for recognised words with their places.
pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)

# OpenCV: only core and imgproc are used. Debian ships the CMake package only
# with libopencv-dev, which pulls in every OpenCV module, so the two are found
# directly.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_CORE_LIBRARY opencv_core REQUIRED)
find_library(OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
add_library(tavix_opencv INTERFACE)
target_include_directories(tavix_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
target_link_libraries(tavix_opencv INTERFACE ${OPENCV_IMGPROC_LIBRARY} ${OPENCV_CORE_LIBRARY})
add_library(tavix::opencv ALIAS tavix_opencv)

# The Linux backend's system libraries (platform/linux/).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(X11 REQUIRED)
    find_package(ALSA REQUIRED)
    # The wlroots backend: the Wayland client library, keymaps, and the
    # protocol code wayland-scanner writes from XML descriptions.
    pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
    pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
    # The GNOME backend: GDBus for Mutter's remote-desktop interface (GLib is
    # already loaded with Qt) and libpipewire for the monitor's frames.
    pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-unix-2.0)
    pkg_check_modules(PIPEWIRE REQUIRED IMPORTED_TARGET libpipewire-0.3)
    pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
    find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
    include(${CMAKE_CURRENT_LIST_DIR}/WaylandProtocols.cmake)
endif()
