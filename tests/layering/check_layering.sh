#!/usr/bin/env bash
# The core never depends on QtWidgets: no core source includes a widgets
# header, and neither the CLI nor a core library links the widgets library.
set -u
src="$1"
cli="$2"
status=0
hits=$(grep -rnE '#\s*include\s*[<"](QtWidgets|QWidget|QMainWindow|QDialog|QMessageBox|QApplication|QFileDialog|QLabel|QPushButton)' \
  "$src"/core "$src"/library "$src"/bricklink "$src"/picture "$src"/engine "$src"/output "$src"/app \
  "$src"/modes "$src"/analysis "$src"/cli 2>/dev/null)
if [ -n "$hits" ]; then
  echo "widget headers included by the core or the CLI:"
  echo "$hits"
  status=1
fi
if ldd "$cli" | grep -q 'libQt6Widgets'; then
  echo "tegulor-cli links QtWidgets"
  status=1
fi
if ! ldd "$cli" | grep -q 'libQt6Core'; then
  echo "could not read the libraries of $cli"
  status=1
fi
exit $status
