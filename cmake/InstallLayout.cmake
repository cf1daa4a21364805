# Where an install puts things, and the way from the executables' folder to
# the shipped data (../share/tavix for the usual layout), so that an
# installed program finds its data under whatever prefix it was installed to.
include(GNUInstallDirs)
set(TAVIX_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/tavix)
file(RELATIVE_PATH TAVIX_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/tavix)
