# A Debian package of the installed files: `cpack -G DEB` in the build folder. Its library
# dependencies, the engine's helper process among them, are found by dpkg-shlibdeps; the SVG
# picture loader of the icon theme, the Chinese translations of Qt's own dialogs, a Chinese font
# and the mail hand-off are plug-ins, data or programs, so they are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvani)
set(CPACK_PACKAGE_VENDOR Korvani)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tabbed web browser with favorites and history")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvani holds many web pages in one window, each with a tab at the bottom of the window.
Closed pages can be opened again; favorites are a folder of Internet shortcuts shown in a menu
and a side bar, with HTML bookmark import and export; the side bar also lists and searches the
browsing history. The interface is in Simplified Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korvani developers <korvani@developers.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_PROVIDES "www-browser")
include(CPack)
