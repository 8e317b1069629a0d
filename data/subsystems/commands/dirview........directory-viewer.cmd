xterm -e ls -l
