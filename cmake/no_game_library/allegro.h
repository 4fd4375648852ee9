// Stands first on the include path of the layers that build without the game library, in
// place of the library's own header.
#error "This layer builds without the game library: see src/README.md for where code goes."
