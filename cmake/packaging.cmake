# The Debian package, made by `cpack -G DEB` in the build directory (scripts/package):
# <build>/package/vextal_<version>_amd64.deb. It holds whatever the install() rules of
# the tree install, so a new program that installs itself is packaged without a change
# here.

# The shared libraries the database layer loads at run time with dlopen: the binaries do
# not name them, so dpkg-shlibdeps cannot see them. Their sonames are read from the
# layer's defaults (platform/db/session.h), and each becomes the dependency that its
# package's shlibs file declares, as dpkg-shlibdeps would write it.
function(vextal_dlopen_dependencies out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/platform/db/session.h lines
       REGEX "\"lib[A-Za-z0-9_+-]+\\.so\\.[0-9]+\"")
  file(GLOB shlibs_files /var/lib/dpkg/info/*.shlibs)
  set(dependencies "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"(lib[A-Za-z0-9_+-]+)\\.so\\.([0-9]+)\"" _ "${line}")
    set(soname "${CMAKE_MATCH_1}.so.${CMAKE_MATCH_2}")
    # A shlibs line: "<library> <soname version> <dependency>", e.g.
    # "libodbc 2 libodbc2 (>= 2.3.11)".
    set(key "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ")
    set(found "")
    foreach(shlibs IN LISTS shlibs_files)
      file(STRINGS ${shlibs} entries REGEX "^${key}")
      if(entries)
        list(GET entries 0 entry)
        string(LENGTH "${key}" skip)
        string(SUBSTRING "${entry}" ${skip} -1 found)
        break()
      endif()
    endforeach()
    if(found)
      list(APPEND dependencies "${found}")
    else()
      message(WARNING "No installed package declares ${soname}: the Debian package will not "
                      "depend on it (scripts/bootstrap installs it)")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dependencies)
  string(REPLACE ";" ", " dependencies "${dependencies}")
  set(${out} "${dependencies}" PARENT_SCOPE)
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vextal)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vextal developers")
set(CPACK_PACKAGE_CONTACT "Vextal developers <vextal@example.org>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vextal_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vextal.example.org)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "run SQL script files against a database alias
Vextal is a small desktop tool for database developers: pick SQL script
files, pick a database alias, press Run. Each file runs whole, as one
request; failures are appended to a plain-text error log in the directory
Vextal was started from.
.
Databases are reached through the unixODBC driver manager (PostgreSQL,
MariaDB or any other ODBC driver) or opened directly as SQLite files.
.
The package also holds region-preview, which evaluates the window region
descriptions that shape Vextal's borderless window.")

# Libraries the programs link: computed by dpkg-shlibdeps. Libraries loaded at run time:
# computed above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
vextal_dlopen_dependencies(VEXTAL_DLOPEN_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VEXTAL_DLOPEN_DEPENDS}")
# odbcinst defines the aliases (the user's guide's way); the drivers are the user's
# choice. unixodbc has isql, which tries an alias outside Vextal; sqlite3 makes the
# examples' demo database. The documentation names both (tests/package checks that what
# it names is installed or related).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "odbcinst")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libsqliteodbc, odbc-postgresql, odbc-mariadb, unixodbc, sqlite3")

include(CPack)
