# Installing makes a program folder: the install prefix is that folder itself, with the
# executable beside everything it reads at run time. The folder also holds the workshop's own
# data (the database, the produced documents, templates the workshop edited), so an install
# replaces only what the program ships and owns (the executable and the default wallpaper):
# a template is copied only while the folder has none, and nothing else there is touched.

install(TARGETS tarvelo RUNTIME DESTINATION .)
install(FILES ${TARVELO_PROGRAM_DIR}/wallpaper.png DESTINATION .)

foreach(template Factura.xlsx C_Cobro.xlsx Cotizacion.xlsx Recibo.xlsx)
    install(CODE "
        set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${template}\")
        if(EXISTS \"\${installed}\")
            message(STATUS \"Kept: \${installed}\")
        else()
            file(INSTALL \"${TARVELO_PROGRAM_DIR}/${template}\"
                 DESTINATION \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        endif()")
endforeach()
