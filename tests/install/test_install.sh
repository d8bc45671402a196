#!/usr/bin/env bash
# Installs the program twice into one program folder that holds a workshop's data, and checks
# that the data survive the second install, that the executable is replaced, and that the
# installed program starts in that folder.
# Arguments: the build folder, the install_fixture program, the freshly built executable.
set -euo pipefail
build=$1
fixture=$2
built=$3

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$home" >/dev/null
for f in tarvelo wallpaper.png Factura.xlsx C_Cobro.xlsx Cotizacion.xlsx Recibo.xlsx; do
    [ -f "$home/$f" ] || fail "the install left out $f"
done
[ -x "$home/tarvelo" ] || fail "the installed program is not executable"

"$fixture" seed "$home"
data=(TARVELO_2003.mdb Factura.xlsx FACTURAS/FACTURA_1.XLSX)
sums() { (cd "$home" && sha256sum "${data[@]}"); }
before=$(sums)
template=$(sha256sum < "$build/src/app/Factura.xlsx")
[ "$(sha256sum < "$home/Factura.xlsx")" != "$template" ] || fail "the template was not edited"

# An older program, and a template the workshop deleted: the install brings both back.
printf 'an older program\n' > "$home/tarvelo"
rm "$home/Cotizacion.xlsx"
cmake --install "$build" --prefix "$home" >/dev/null

[ "$(sums)" = "$before" ] || fail "the install changed the workshop's data: $(sums)"
cmp -s "$home/tarvelo" "$built" || fail "the install did not replace the executable"
[ -x "$home/tarvelo" ] || fail "the replaced program is not executable"
cmp -s "$home/Cotizacion.xlsx" "$build/src/app/Cotizacion.xlsx" ||
    fail "the missing template was not copied"
"$fixture" check "$home" || fail "the database no longer holds the client"

# Started there, the program opens that folder's database and waits at the login until it is
# stopped; a program that cannot start ends by itself long before.
status=0
timeout 15 "$home/tarvelo" || status=$?
[ "$status" -eq 124 ] || fail "the installed program ended by itself (status $status)"
[ ! -e "$home/TARVELO_2003.mdb.new" ] || fail "the program made a database of its own"
"$fixture" check "$home" || fail "the database no longer holds the client after the start"
echo "install kept the database, the edited template and the document"
