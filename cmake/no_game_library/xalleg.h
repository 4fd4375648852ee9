// Stands first on the include path of the layers that build without the game library, in
// place of the library's own header.
#error "This layer builds without the game library: move the code that needs it to a layer above records (see src/README.md)."
