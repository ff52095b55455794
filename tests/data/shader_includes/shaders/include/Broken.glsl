// Uses a name nobody declares, on line 2.
float Broken() { return undeclaredInInclude; }
