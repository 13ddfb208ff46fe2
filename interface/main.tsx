import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { configureServiceBaseUrl } from './service';
import { isHosted } from './platform';
import { MainLayout } from './shell/layout/MainLayout';
import './styles.css';

configureServiceBaseUrl(isHosted());

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <MainLayout />
  </StrictMode>,
);
