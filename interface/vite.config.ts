import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('.', import.meta.url));
const logoFile = fileURLToPath(new URL('./assets/logo-notext.png', import.meta.url));
const logoPaths = ['logo.png', 'app-icon.png'];

// The logo is kept once in the sources; the page also needs it at two fixed root paths.
function logoAliases(): Plugin {
  return {
    name: 'qurel-logo-aliases',
    configureServer(server) {
      server.middlewares.use((req, res, next) => {
        if (!logoPaths.some((path) => req.url === `/${path}`)) return next();
        res.setHeader('Content-Type', 'image/png');
        res.end(readFileSync(logoFile));
      });
    },
    generateBundle() {
      const source = readFileSync(logoFile);
      for (const fileName of logoPaths) this.emitFile({ type: 'asset', fileName, source });
    },
  };
}

export default defineConfig({
  root,
  base: '/',
  publicDir: false,
  plugins: [react(), logoAliases()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'safari15',
    assetsInlineLimit: 0,
    reportCompressedSize: false,
    // Texts as \u escapes: a script with no character above Latin-1 is kept by the engine as 8-bit
    // text, half the memory of the 16-bit copy that one Chinese character would force on the whole file.
    rolldownOptions: { output: { charset: 'ascii' } },
  },
});
