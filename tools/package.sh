#!/usr/bin/env bash
# Makes the release packages into dist/: installs what is missing, makes a
# Release build of the program in build-release, then one step per package.
# A new package is one more function below and one more call at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$PWD/build-release
dist=$PWD/dist

# The Release build of what the packages hold, with all of Debian's
# hardening flags; not the tests (the installed files do not depend on them).
release_build() {
  bash tools/setup.sh
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
  # shellcheck source=tools/jobs.sh
  . tools/jobs.sh
  cmake --build "$build" -j"$build_jobs" --target caesar caesar_icons caesar_package_data
}

# dist/caesar-chiffrierung_VERSION_ARCH.deb
debian_package() {
  bash packaging/linux/make_deb.sh "$build"
  mkdir -p "$dist"
  cp "$build"/package/*.deb "$dist"/
  # shellcheck disable=SC2012  # the packages' names are plain
  echo "wrote $(cd "$build/package" && ls -- *.deb | sed "s|^|$dist/|")"
}

version=$(sed -n 's/^project(caesar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# dist/caesar-chiffrierung-VERSION-windows.zip: both Windows programs, the
# read-me and the licence.
windows_zip() {
  bash tools/windows.sh
  bash packaging/windows/make_zip.sh "$dist/caesar-chiffrierung-$version-windows.zip" \
    build-win-x86_64/app/caesar.exe build-win-i686/app/caesar.exe
  echo "wrote $dist/caesar-chiffrierung-$version-windows.zip"
}

# dist/caesar-chiffrierung-VERSION-ARCH.msi: the installer of each Windows
# program (after windows_zip, which builds them).
windows_installers() {
  local arch
  for arch in x86_64 i686; do
    bash packaging/windows/make_msi.sh "$dist/caesar-chiffrierung-$version-$arch.msi" \
      build-win-$arch/app/caesar.exe $arch "$version" >/dev/null
    echo "wrote $dist/caesar-chiffrierung-$version-$arch.msi"
  done
}

# dist/SHA256SUMS: the sums of every download above.
checksums() {
  bash packaging/checksums.sh "$dist"
}

# Only this run's downloads, so that the sums name no older build's.
mkdir -p "$dist"
find "$dist" -maxdepth 1 -type f -delete
release_build
debian_package
windows_zip
windows_installers
checksums
